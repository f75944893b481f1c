// SPDX-License-Identifier: MIT
#include "AnalysisFixture.h"

#include "analysis/CalcForm.h"
#include "core/Globals.h"
#include "core/StringGrid.h"
#include "grammar/ComplexityProfile.h"

#include <QComboBox>

namespace {

// These tests drive the complexity profile command of the form with scripted dialog answers and
// compare its results window with windows that ComplexityProfile computes directly. The expected
// grid lines come from profileRow, so the table and the direct call must agree character for
// character. Answers are queued before the run in the order they are used: window length, then
// step. A refused run must leave its message and no results window.
class ProfileCommand : public TAnalysisFixture {};

// Line `row` of the grid as the window of the profile gives it.
std::string profileRow(std::size_t row, const TRecProfileWindow &window) {
  return std::to_string(row) + "\t" + std::to_string(window.Start) + "\t" + std::to_string(window.End) +
         "\t" + std::to_string(window.K) + "\t" + FloatToStr(window.KPerSymbol);
}

TEST_F(ProfileCommand, PlotAndTableOfTheWindows) {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += "ab";
  text += "the quick brown fox jumps over the lazy dog";
  selectGroup({{"s.txt", text}});
  UI->TextAnswers.push_back("20");
  UI->TextAnswers.push_back("7");
  run(&TFormMain::ComplexityProfile1Click);
  EXPECT_EQ(formCalc->windowTitle(), "Calc Complexity Profile");
  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->windowTitle(), "Results - Complexity Profile");
  EXPECT_FALSE(results->TabVisible(results->tsText));
  EXPECT_EQ(results->ActiveTab(), results->tsImage);
  EXPECT_EQ(results->Image().size(), QSize(640, 360));
  // One pixel of this colour anywhere is enough, so the check does not depend on the shape of the
  // curve.
  bool line = false;
  for (int x = 0; x < 640 && !line; ++x)
    for (int y = 0; y < 360 && !line; ++y)
      line = results->Image().pixel(x, y) == qRgb(0, 70, 160);
  EXPECT_TRUE(line);

  TSequence sequence;
  sequence.LoadFromString(text);
  std::vector<TRecProfileWindow> windows;
  ComplexityProfile(sequence, 20, 7, windows);
  std::vector<std::string> expected = {"\tStart\tEnd\tK\tK per symbol"};
  for (std::size_t j = 0; j < windows.size(); ++j)
    expected.push_back(profileRow(j + 1, windows[j]));
  EXPECT_EQ(gridRows(results), expected);
  // The text has 60 + 43 = 103 symbols, which gives (103 - 20) / 7 + 1 = 12 windows; the 6 symbols
  // after the last one start no further window.
  EXPECT_EQ(windows.size(), (text.size() - 20) / 7 + 1);
}

TEST_F(ProfileCommand, OneSequenceOnly) {
  selectGroup({{"a.txt", "abcabc"}, {"b.txt", "xyz"}});
  run(&TFormMain::ComplexityProfile1Click);
  EXPECT_EQ(UI->Messages(), (std::vector<std::string>{"You must select only one sequence"}));
  EXPECT_EQ(lastResults(), nullptr);
}

TEST_F(ProfileCommand, WrongNumbersAndShortSequences) {
  selectGroup({{"short.txt", "abcabc"}});
  UI->TextAnswers.push_back("1");
  run(&TFormMain::ComplexityProfile1Click);
  // The first run ends at its rejected window length of 1. Here 1 is the step and is accepted, as
  // the error list below holds a single entry.
  UI->TextAnswers.push_back("10");
  UI->TextAnswers.push_back("1");
  run(&TFormMain::ComplexityProfile1Click);
  EXPECT_EQ(UI->Texts("error"), (std::vector<std::string>{"'1' is not a valid integer value"}));
  EXPECT_EQ(UI->Messages(),
            (std::vector<std::string>{"The sequence has 6 symbols, fewer than one window of 10."}));
  EXPECT_EQ(lastResults(), nullptr);
}

// The options dialog's FASTA item reads only the sequence letters.
TEST_F(ProfileCommand, FastaItemOfTheOptionsDialog) {
  selectGroup({{"s.fa", ">seq one\nACGTACGTAC\nGTTTTTAAAA\n;note\n>seq two\nCCCCGGGGAT\n"}});
  ASSERT_EQ(formCalc->cbInvalidCharacters->count(), 4);
  EXPECT_EQ(formCalc->cbInvalidCharacters->itemText(3), "FASTA (sequence letters only)");
  formCalc->cbInvalidCharacters->setCurrentIndex(3);
  UI->TextAnswers.push_back("10");
  UI->TextAnswers.push_back("10");
  run(&TFormMain::ComplexityProfile1Click);
  // The first item is put back before the assertions below, which may leave the test early.
  formCalc->cbInvalidCharacters->setCurrentIndex(0);
  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  TSequence letters;
  letters.LoadFromString("ACGTACGTACGTTTTTAAAACCCCGGGGAT");
  std::vector<TRecProfileWindow> windows;
  ComplexityProfile(letters, 10, 10, windows);
  const std::vector<std::string> rows = gridRows(results);
  // 30 letters in windows of 10 with step 10 make 3 lines under the heading line.
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t j = 0; j < windows.size(); ++j)
    EXPECT_EQ(rows[j + 1], profileRow(j + 1, windows[j]));
}

} // namespace
