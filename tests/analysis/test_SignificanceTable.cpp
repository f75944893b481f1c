// SPDX-License-Identifier: MIT
#include "AnalysisFixture.h"

#include "analysis/CalcForm.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QSpinBox>

namespace {

class SignificanceTable : public TAnalysisFixture {};

// A periodic text beats all 9 surrogates, so p is 1 / 10; a run of one
// symbol equals its surrogates: no spread, no z, p = 1.
TEST_F(SignificanceTable, TextTabShowsSdZAndP) {
  std::string periodic;
  for (int i = 0; i < 300; ++i)
    periodic += "ab";
  selectGroup({{"ab.txt", periodic}, {"a.txt", std::string(40, 'a')}});
  formCalc->seCount->setValue(9);
  run(&TFormMain::SurrogateStatistics1Click);
  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  const QStringList lines = results->Memo1->toPlainText().split(QChar('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0].toStdString(), "Sequence\tCm\t<C>\tsd\tz\tp");
  EXPECT_EQ(lines[3].toStdString(), "Preserve\tOnly Symbols");
  QStringList periodicRow, runRow;
  for (int i = 1; i < 3; ++i) {
    const QStringList cells = lines[i].split(QChar('\t'));
    if (cells[0] == "ab.txt")
      periodicRow = cells;
    else if (cells[0] == "a.txt")
      runRow = cells;
  }
  ASSERT_EQ(periodicRow.size(), 6);
  EXPECT_GT(periodicRow[3].toDouble(), 0);
  EXPECT_NEAR(periodicRow[4].toDouble(),
              (periodicRow[2].toDouble() - periodicRow[1].toDouble()) / periodicRow[3].toDouble(), 1e-9);
  EXPECT_EQ(periodicRow[5].toStdString(), "0.1");
  ASSERT_EQ(runRow.size(), 6);
  EXPECT_EQ(runRow[1], runRow[2]);
  EXPECT_EQ((QStringList{runRow[3], runRow[4], runRow[5]}).join(QChar('|')).toStdString(), "0||1");
  // The grid keeps its nine columns.
  EXPECT_EQ(gridRows(results)[0], "\tSequence\tR\tCm\t<C>\tH\tLength\tAlphabet Length\t File Name");
  EXPECT_EQ(results->ActiveTab(), results->tsGrid);

  // Shown, every column starts at the same x on every line: the header
  // "z" stands above the z values, not above sd.
  results->SetActiveTab(results->tsText);
  QApplication::processEvents();
  QPlainTextEdit *memo = results->Memo1;
  auto columnStart = [&](int line, int column) {
    QTextCursor cursor(memo->document()->findBlockByNumber(line));
    const QString text = cursor.block().text();
    int at = 0;
    for (int c = 0; c < column; ++c)
      at = text.indexOf(QChar('\t'), at) + 1;
    cursor.setPosition(cursor.block().position() + at);
    return memo->cursorRect(cursor).left();
  };
  for (int column = 1; column < 6; ++column)
    for (int line = 1; line < 3; ++line)
      EXPECT_EQ(columnStart(line, column), columnStart(0, column)) << "column " << column << " line " << line;
}

// The chosen surrogates are named, and a sequence too short for them is
// reported rather than measured with other surrogates.
TEST_F(SignificanceTable, PreserveChoiceIsShownAndTooShortSequencesNamed) {
  selectGroup({{"ab.txt", "abbabaabbaab"}, {"two.txt", "ab"}});
  formCalc->seCount->setValue(3);
  formCalc->cbPreserve->setCurrentIndex(2);
  run(&TFormMain::SurrogateStatistics1Click);
  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  const QString text = results->Memo1->toPlainText();
  EXPECT_TRUE(text.contains("Preserve\tPairs and Symbols")) << text.toStdString();
  EXPECT_TRUE(text.contains("two.txt: 2 symbols are too few for \"Pairs and Symbols\" surrogates"))
      << text.toStdString();
  EXPECT_EQ(gridRows(results).size(), 2u);
  formCalc->cbPreserve->setCurrentIndex(0);
}

} // namespace
