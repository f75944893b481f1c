// SPDX-License-Identifier: MIT
// Impatient users: a second command while one runs, windows closed in the
// middle of a run, and the program closed during an analysis.
#include "analysis/AnalysisFixture.h"

#include "analysis/CalcForm.h"
#include "workbench/CommandLock.h"
#include "analysis/WorkingForm.h"
#include "support/MdiWindows.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class RapidUse : public TAnalysisFixture {};

// Every Calc command and batch transformation started (by a shortcut, say)
// while another runs returns at once: no dialog, no second progress run.
TEST_F(RapidUse, ASecondCommandDoesNotStartWhileOneRuns) {
  selectGroup({{"f1", "abcabc"}, {"f2", "abab"}, {"f3", "aabb"}});
  int dialogsBefore = 0, dialogsAfter = 0;
  onLog([&](const QString &line) {
    if (line != "Processing f2")
      return;
    ASSERT_TRUE(TCommandLock::Busy());
    dialogsBefore = static_cast<int>(UI->Events.size());
    for (auto command : {&TFormMain::Entropy1Click, &TFormMain::GrammaticalComplexity1Click,
                         &TFormMain::AlgorithmicDistance1Click, &TFormMain::SurrogateStatistics1Click,
                         &TFormMain::SymbolStatistics1Click, &TFormMain::FractionateSequence1Click,
                         &TFormMain::ChangeAlphabet1Click, &TFormMain::MakeSurrogateFiles1Click,
                         &TFormMain::ComplexityProfile1Click})
      (Main.get()->*command)();
    dialogsAfter = static_cast<int>(UI->Events.size());
    EXPECT_FALSE(formCalc->isVisible());
  });
  run(&TFormMain::Entropy1Click);
  EXPECT_EQ(dialogsAfter, dialogsBefore);
  EXPECT_EQ(log(), (QStringList{"Processing f1", "Processing f2", "Processing f3", "Done!"}));
  EXPECT_EQ(resultsWindows().size(), 1u);
  EXPECT_FALSE(TCommandLock::Busy());
}

// The results of an earlier run closed while the next run works: the run
// goes on and shows its own results.
TEST_F(RapidUse, ClosingAResultsWindowDuringARun) {
  selectGroup({{"f1", "abcabc"}, {"f2", "abab"}, {"f3", "aabb"}});
  run(&TFormMain::Entropy1Click);
  ASSERT_EQ(resultsWindows().size(), 1u);
  // Marked, since the new window may take the address of the closed one.
  lastResults()->setProperty("first", true);
  onLog([&](const QString &line) {
    if (line == "Processing f2") {
      for (QMdiSubWindow *frame : FramesOf<TformResults>(Main->WorkArea()))
        frame->close();
    }
  });
  run(&TFormMain::GrammaticalComplexity1Click);
  QApplication::processEvents();
  ASSERT_EQ(resultsWindows().size(), 1u);
  EXPECT_FALSE(lastResults()->property("first").toBool());
  EXPECT_EQ(gridRows(lastResults()).size(), 4u);
}

// Closing the main window while an analysis runs asks first. No: the run
// goes on to its results. Yes: the run stops after the current file and the
// program closes once it has.
TEST_F(RapidUse, ClosingTheProgramDuringAnAnalysisAsksAndStops) {
  for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
    SCOPED_TRACE(answer == TAnswer::Yes ? "Yes" : "No");
    UI->Clear();
    for (QMdiSubWindow *frame : FramesOf<TformResults>(Main->WorkArea()))
      delete frame;
    Main->show();
    selectGroup({{"f1", "abcabc"}, {"f2", "abab"}, {"f3", "aabb"}});
    bool closed = true;
    QObject::disconnect(formWorking->Memo1, nullptr, formWorking, nullptr);
    onLog([&](const QString &line) {
      if (line == "Processing f2") {
        UI->Answers.push_back(answer);
        if (answer == TAnswer::Yes)
          UI->Answers.push_back(TAnswer::No); // the project's own question when it closes
        Main->close();
        closed = !Main->isVisible();
      }
    });
    run(&TFormMain::GrammaticalComplexity1Click);
    EXPECT_FALSE(closed) << "the main window closed under the running command";
    ASSERT_FALSE(UI->Texts("question").empty());
    EXPECT_EQ(UI->Texts("question").front(), "A command is still running. Stop it and close the program?");
    EXPECT_FALSE(TCommandLock::Busy());
    for (int i = 0; i < 50 && Main->isVisible(); ++i)
      QTest::qWait(10);
    if (answer == TAnswer::No) {
      EXPECT_TRUE(Main->isVisible());
      EXPECT_EQ(resultsWindows().size(), 1u);
    } else {
      EXPECT_FALSE(Main->isVisible());
      EXPECT_TRUE(resultsWindows().empty());
      EXPECT_FALSE(log().contains("Processing f3"));
    }
  }
}

} // namespace
