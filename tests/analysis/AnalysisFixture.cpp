// SPDX-License-Identifier: MIT
#include "AnalysisFixture.h"

#include "analysis/CalcForm.h"
#include "analysis/WorkingForm.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "project/ProjectForm.h"
#include "project/SelectSequenceForm.h"
#include "support/MdiWindows.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

// Puts the main window and its forms on stage for each analysis test and gives the tests ways to
// drive them. Every test runs with the temporary folder as the current directory. A test selects
// files with selectGroup, starts a command through run, which also answers the options dialog, and
// then reads the outcome from log, resultsWindows, lastResults and gridRows. The helpers reach the
// forms through formProject, formCalc and formWorking, so they may be called only between SetUp
// and TearDown.
void TAnalysisFixture::SetUp() {
  FStartDir = std::filesystem::current_path();
  std::filesystem::current_path(Dir.Path());
  UI = std::make_unique<TScriptedUserInterface>();
  Main = std::make_unique<TFormMain>();
  new TformProject(Main.get());
  new TformWorking(Main.get());
  new TformCalc(Main.get());
  new TFormSelectSequence(Main.get());
  Main->show();
  QApplication::processEvents();
}

void TAnalysisFixture::TearDown() {
  // The start folder is restored here because Dir, a member, is destroyed after TearDown and
  // should not be the current directory by then.
  Main.reset();
  UI.reset();
  std::filesystem::current_path(FStartDir);
}

std::vector<std::string>
TAnalysisFixture::selectGroup(const std::vector<std::pair<std::string, std::string>> &files) {
  std::vector<std::string> names;
  for (const auto &[name, bytes] : files) {
    names.push_back(Dir.Write(name, bytes));
    formProject->AddSequenceToGroup(names.back(), "G");
  }
  formProject->groupExists("G", true);
  QApplication::processEvents();
  return names;
}

// The timer is queued before the command, since a modal dialog holds up the call until somebody
// closes it. `ok` is captured by value because the timer may fire after this method has returned.
void TAnalysisFixture::run(void (TFormMain::*command)(), bool ok) {
  // The dialog's own event loop runs the timer; a command that shows no
  // dialog leaves it to fire harmlessly later.
  QTimer::singleShot(0, formCalc, [ok] {
    if (formCalc->isVisible())
      ok ? formCalc->ButtonOKClick() : formCalc->ButtonCancelClick();
  });
  (Main.get()->*command)();
  QApplication::processEvents();
}

void TAnalysisFixture::onLog(std::function<void(const QString &line)> hook) {
  QObject::connect(formWorking->Memo1, &QPlainTextEdit::textChanged, formWorking, [hook] {
    // Only the last block is read, so a change that appends several lines passes on just the last
    // one.
    const QString line = formWorking->Memo1->document()->lastBlock().text();
    if (!line.isEmpty())
      hook(line);
  });
}

QStringList TAnalysisFixture::log() const {
  return formWorking->Memo1->toPlainText().split(QChar('\n'), Qt::SkipEmptyParts);
}

std::vector<TformResults *> TAnalysisFixture::resultsWindows() const {
  const QList<TformResults *> windows = WindowsOf<TformResults>(Main->WorkArea());
  return {windows.begin(), windows.end()};
}

TformResults *TAnalysisFixture::lastResults() const {
  const std::vector<TformResults *> windows = resultsWindows();
  // Null means that no results window is open, which tests use as proof that a command stopped
  // early.
  return windows.empty() ? nullptr : windows.back();
}

std::vector<std::string> TAnalysisFixture::gridRows(const TformResults *results) {
  std::vector<std::string> rows;
  const TStringGrid *grid = results->StringGrid1;
  for (int r = 0; r < grid->RowCount(); ++r) {
    std::string row;
    for (int c = 0; c < grid->ColCount(); ++c)
      row += (c ? "\t" : "") + ss(grid->Cells(c, r));
    rows.push_back(row);
  }
  return rows;
}
