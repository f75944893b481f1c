// SPDX-License-Identifier: MIT
#include "AnalysisFixture.h"

#include "analysis/CalcForm.h"
#include "analysis/SurrogateStatistics.h"
#include "workbench/CommandLock.h"
#include "analysis/WorkingForm.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "grammar/RunPosition.h"
#include "project/ProjectForm.h"
#include "project/SelectSequenceForm.h"
#include "support/RandomDna.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

using TCommand = void (TFormMain::*)();

// Random symbols, long enough to take the fast engine a while.
std::string longText() { return RandomDna(3000000, 1); }

class CalcCommands : public TAnalysisFixture {};

// Uses the same two texts as the test of the distance engine, so the grid must show the same
// numbers: D(x,y) = 8, d = 8/9 and s = 11.11.
TEST_F(CalcCommands, DistanceExampleInTheGrid) {
  selectGroup({{"x", "abcd"}, {"y", "abcabd"}});
  formCalc->cbInvalidCharacters->setCurrentIndex(1); // Control Codes (0..31)
  run(&TFormMain::AlgorithmicDistance1Click);

  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->windowTitle(), "Results - Algorithmic Distance D(x,y), Relative Distance d(x,y)");
  // The heat map of d on the Image tab, also as SVG; no tree without support.
  EXPECT_TRUE(results->TabVisible(results->tsImage));
  EXPECT_FALSE(results->Image().isNull());
  EXPECT_FALSE(results->SvgImage.isEmpty());
  EXPECT_TRUE(results->NewickText.empty());
  EXPECT_TRUE(results->TabVisible(results->tsText));
  EXPECT_EQ(results->ActiveTab(), results->tsGrid);
  // Without fixed rows or columns the headings are ordinary cells, which suits a grid holding
  // three tables below each other, each with its own heading row.
  EXPECT_EQ(results->StringGrid1->FixedRows(), 0);
  EXPECT_EQ(results->StringGrid1->FixedCols(), 0);
  EXPECT_EQ(gridRows(results), (std::vector<std::string>{
                                   "D(x,y)\tx\ty",
                                   "x\t4\t8",
                                   "y\t8\t4",
                                   "\t\t",
                                   "d(x,y)\tx\ty",
                                   "x\t0.666666666666667\t0.888888888888889",
                                   "y\t0.888888888888889\t0.5",
                                   "\t\t",
                                   "s(x,y)\tx\ty",
                                   "x\t33.3333333333333\t11.1111111111111",
                                   "y\t11.1111111111111\t50",
                               }));
  // The report is built with CR LF line ends, but the memo returns its text with a plain line
  // feed, hence the "\n" in the expected texts.
  const QString report = results->Memo1->toPlainText();
  EXPECT_TRUE(report.startsWith("Quorvant 2.1 (Build 0.97)\nAlgorithmic Distance "));
  EXPECT_TRUE(report.contains("K(0) = \t4 \tl(0) = \t4\nK(1) = \t6 \tl(1) = \t6\n"));
  // The pair y x has 6 + 4 = 10 symbols.
  EXPECT_TRUE(report.contains("K(1+0) = \t9 \tl(1+0) = \t10\n"));
  EXPECT_TRUE(report.endsWith("D(x,y)\tx\ty\n4\tx\tx\n8\tx\ty\n4\ty\ty\n"));
}

TEST_F(CalcCommands, ComplexityResultsWindow) {
  const std::vector<std::string> files = selectGroup({{"abc", "abcabcabc"}, {"one", "a"}});
  formCalc->cbRuleFrequency->setChecked(true);
  run(&TFormMain::GrammaticalComplexity1Click);
  formCalc->cbRuleFrequency->setChecked(false);

  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->windowTitle(), "Results - Grammar Complexity");
  EXPECT_FALSE(results->TabVisible(results->tsImage));
  EXPECT_EQ(results->ActiveTab(), results->tsGrid);
  std::vector<std::string> rows = gridRows(results);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "\tSequence\tLength\tAlphabet Length\tK\tTime Needed\tFile Name");
  // The time needed differs from run to run, so the row is checked by its start and its end,
  // leaving the number of seconds open.
  EXPECT_TRUE(rows[1].starts_with("1\tabc\t9\t3\t8\t")) << rows[1];
  EXPECT_TRUE(rows[1].ends_with(" seconds\t" + files[0])) << rows[1];
  // A text of one symbol still gets a row with its length and alphabet, but K and the time stay
  // empty because there is no grammar.
  EXPECT_EQ(rows[2], "2\tone\t1\t1\t\t\t" + files[1]);
  // One section: the one-symbol file has no grammar.
  const QString report = results->Memo1->toPlainText();
  EXPECT_EQ(report.count("Grammatical Complexity = "), 1);
  // Rule [4] builds on rule [3]: ab followed by c gives abc, which occurs three times in the nine
  // symbols.
  EXPECT_TRUE(report.contains("Freq.\tRule\tExpands to\n3\t[3]-->ab\tab\n3\t[4]-->[3]c\tabc\n"));
  // The file without a grammar is logged like the other one, and the log stays readable after the
  // progress window has been hidden.
  EXPECT_EQ(log(), (QStringList{"Processing abc", "Processing one", "Done!"}));
  EXPECT_FALSE(formWorking->isVisible());
}

TEST_F(CalcCommands, EntropyAndSurrogateResultsWindows) {
  selectGroup({{"aab", "AAB"}, {"empty", ""}});
  run(&TFormMain::Entropy1Click);
  TformResults *entropy = lastResults();
  ASSERT_NE(entropy, nullptr);
  EXPECT_EQ(entropy->windowTitle(), "Results - Entropy");
  EXPECT_FALSE(entropy->TabVisible(entropy->tsText));
  EXPECT_FALSE(entropy->TabVisible(entropy->tsImage));
  // For AAB the entropy is 2/3 * log2(3/2) + 1/3 * log2(3) = 0.39 + 0.528 = 0.918. An empty file
  // keeps its row with zeros, unlike in the surrogate grid below.
  EXPECT_EQ(gridRows(entropy), (std::vector<std::string>{"\tSequence\tLength\tAlphabet Length\tH\tFile Name",
                                                         "1\taab\t3\t2\t0.91829583405449\t" + Dir.File("aab"),
                                                         "2\tempty\t0\t0\t0\t" + Dir.File("empty")}));

  formCalc->seCount->setValue(3);
  run(&TFormMain::SurrogateStatistics1Click);
  TformResults *surrogates = lastResults();
  ASSERT_NE(surrogates, nullptr);
  // Each command opens a window of its own, so a pointer equal to the entropy window would mean
  // that the second command showed nothing.
  ASSERT_NE(surrogates, entropy);
  EXPECT_EQ(surrogates->windowTitle(), "Results - Algorithmic Redundancy");
  EXPECT_TRUE(surrogates->TabVisible(surrogates->tsText));
  EXPECT_TRUE(surrogates->TabVisible(surrogates->tsImage));
  EXPECT_FALSE(surrogates->SvgImage.isEmpty());
  // The Text tab holds the significance table, one row per record, and the
  // row of the surrogates kept.
  EXPECT_EQ(surrogates->Memo1->toPlainText().split(QChar('\n'), Qt::SkipEmptyParts).size(), 3);
  EXPECT_EQ(surrogates->ActiveTab(), surrogates->tsGrid);
  const std::vector<std::string> rows = gridRows(surrogates);
  ASSERT_EQ(rows.size(), 2u); // the empty file has no grammar
  // The blank before "File Name" belongs to the caption, so it must stay in the expected text.
  EXPECT_EQ(rows[0], "\tSequence\tR\tCm\t<C>\tH\tLength\tAlphabet Length\t File Name");
  EXPECT_EQ(rows[1].substr(0, 6), "1\taab\t");
  // Only the columns from H onwards are pinned: entropy, length 3, alphabet 2 and the path. R, Cm
  // and <C> are left open here.
  EXPECT_NE(rows[1].find("\t0.91829583405449\t3\t2\t" + Dir.File("aab")), std::string::npos);
  // The partial bar is scaled by the number of surrogates set above, with SurrogateSteps for each
  // of the 3.
  EXPECT_EQ(formWorking->ProgressBar2->maximum(), 3 * TSurrogateStatistics::SurrogateSteps);
}

// With support replicates set, the Image tab shows the supported tree under
// the heat map, the report tells how it was made, and Copy to file can write
// its Newick.
TEST_F(CalcCommands, DistanceWithSupportAddsTheSupportedTree) {
  std::string a, b;
  // Two unrelated texts of 300 symbols come from fixed formulas, so every run sees the same input.
  for (int i = 0; i < 300; ++i) {
    a += "ACGT"[(i * 7 + i / 3) % 4];
    b += "ACGT"[(i * i / 5 + 1) % 4];
  }
  std::string a2 = a, b2 = b;
  // The condition guarantees a real change whatever letter is there. At index 10 the formula gives
  // (70 + 3) % 4 = 1, a C, which becomes A. Each copy thus differs from its source in exactly one
  // symbol.
  a2[10] = a2[10] == 'A' ? 'C' : 'A';
  b2[20] = b2[20] == 'A' ? 'C' : 'A';
  // The files are interleaved, so a tree that joins a1 with a2 and b1 with b2 cannot come from the
  // file order alone.
  selectGroup({{"a1", a}, {"b1", b}, {"a2", a2}, {"b2", b2}});
  run(&TFormMain::AlgorithmicDistance1Click);
  TformResults *plain = lastResults();
  ASSERT_NE(plain, nullptr);
  // This run without replicates gives the height of the heat map alone; the tree added below it
  // must make the second image taller.
  const int heatMapHeight = plain->Image().height();
  formCalc->seSupportReplicates->setValue(5);
  run(&TFormMain::AlgorithmicDistance1Click);
  formCalc->seSupportReplicates->setValue(0);
  TformResults *results = lastResults();
  ASSERT_NE(results, plain);
  EXPECT_GT(results->Image().height(), heatMapHeight);
  // A closing bracket followed by 100 is a group in the Newick text labelled with a support of
  // 100.
  EXPECT_NE(results->NewickText.find(")100"), std::string::npos) << results->NewickText;
  EXPECT_TRUE(results->Memo1->toPlainText().contains("Tree support: 5 block bootstrap replicates"));
}

TEST_F(CalcCommands, SymbolStatisticsOfOneFile) {
  const std::vector<std::string> files = selectGroup({{"s", "ba\r\n\xE9"}, {"t", "x"}});
  run(&TFormMain::SymbolStatistics1Click);
  // Both files of the group are selected at this point, so the command refuses with a message and
  // opens no window.
  EXPECT_EQ(UI->Messages(), (std::vector<std::string>{"You must select only one sequence"}));
  EXPECT_EQ(lastResults(), nullptr);

  formProject->groupExists("G", true);
  // Both lines look up the file as child 0 of the current item, so the group must still be current
  // when they run; groupExists above has selected it again.
  formProject->TreeViewObjects->currentItem()->child(0)->setSelected(true);
  formProject->TreeViewObjects->setCurrentItem(formProject->TreeViewObjects->currentItem()->child(0));
  QApplication::processEvents();
  // Stops the test if the tree did not narrow the selection to one file, since the command would
  // then only repeat the message.
  ASSERT_EQ(formProject->getSelectedFiles(), std::vector<std::string>{files[0]});
  run(&TFormMain::SymbolStatistics1Click);
  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->windowTitle(), qs("Results - Symbol Statistics - " + files[0]));
  EXPECT_FALSE(results->TabVisible(results->tsText));
  const QString e = QString(QChar(0xE9));
  // The symbols are listed in the order in which the text has them, CR and LF included. The byte
  // 0xE9 appears as the character U+00E9 with the code 233.
  EXPECT_EQ(gridRows(results),
            (std::vector<std::string>{"\tSymbol\tAscii code\tFrequency", "1\tb\t98\t1", "2\ta\t97\t1",
                                      "3\t\r\t13\t1", "4\t\n\t10\t1", "5\t" + ss(e) + "\t233\t1"}));
  // The CR and LF cells show nothing, not an elided "...", while "b" shows ink.
  results->SetActiveTab(results->tsGrid);
  QApplication::processEvents();
  TStringGrid *grid = results->StringGrid1;
  // Counts the dark pixels in the symbol column of a row. Row 0 is the heading, so b is in row 1,
  // CR in row 3 and LF in row 4.
  auto ink = [&](int row) {
    const QImage cell = grid->viewport()->grab(grid->visualRect(grid->model()->index(row, 1))).toImage();
    int count = 0;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x)
        count += qGray(cell.pixel(x, y)) < 128;
    return count;
  };
  EXPECT_GT(ink(1), 0);
  EXPECT_EQ(ink(3), 0);
  EXPECT_EQ(ink(4), 0);
}

TEST_F(CalcCommands, NothingSelectedOrOptionsCancelled) {
  for (TCommand command : {&TFormMain::Entropy1Click, &TFormMain::GrammaticalComplexity1Click,
                           &TFormMain::AlgorithmicDistance1Click, &TFormMain::SurrogateStatistics1Click})
    run(command);
  // Each of the four commands reports the empty selection once, so the same message is expected
  // four times.
  EXPECT_EQ(UI->Messages(), std::vector<std::string>(4, "You must select at least one sequence"));

  selectGroup({{"a", "abab"}});
  // Drops the four messages from above, so that the check for no events covers only the cancelled
  // dialogs.
  UI->Clear();
  for (TCommand command : {&TFormMain::Entropy1Click, &TFormMain::GrammaticalComplexity1Click,
                           &TFormMain::AlgorithmicDistance1Click, &TFormMain::SurrogateStatistics1Click})
    run(command, false);
  // Cancel in the options dialog is silent, with neither message nor beep, whereas a cancel in the
  // progress window can be announced.
  EXPECT_TRUE(UI->Events.empty());
  EXPECT_EQ(lastResults(), nullptr);
  EXPECT_FALSE(formWorking->isVisible());
}

TEST_F(CalcCommands, OptionsDialogTabAndCaptionPerCommand) {
  selectGroup({{"a", "abab"}});
  struct TCase {
    TCommand Command;
    QWidget *Tab;
    const char *Caption;
  };
  // The table is built inside the test because the tabs of formCalc exist only after SetUp.
  // Complexity and surrogates share a caption, so only the tab tells those two apart.
  const std::vector<TCase> cases = {
      {&TFormMain::Entropy1Click, formCalc->tsEntropy, "Calc Entropy"},
      {&TFormMain::GrammaticalComplexity1Click, formCalc->tsGrammar, "Calc Grammatical Complexity"},
      {&TFormMain::AlgorithmicDistance1Click, formCalc->tsDistances, "Calc Algorithmic Distance"},
      {&TFormMain::SurrogateStatistics1Click, formCalc->tsSurrogateStatistics,
       "Calc Grammatical Complexity"}};
  for (const TCase &test : cases) {
    // The dialog is cancelled, but it keeps its tab and caption after closing, so both can be read
    // afterwards.
    run(test.Command, false);
    EXPECT_EQ(formCalc->PageControl1->currentWidget(), test.Tab);
    EXPECT_EQ(formCalc->windowTitle(), test.Caption);
  }
}

// Cancel is clicked while a file is logged (the second of three, unless
// named otherwise); the command finishes that file and stops.
struct TCancelCase {
  // Becomes the suffix of the test name, where GoogleTest accepts only letters, digits and
  // underscores, and must be unique within the suite.
  const char *Name;
  TCommand Command;
  // The log line at which Cancel is clicked. It must match the whole line, or the click never
  // happens.
  QString SecondLine;
  // The complete log expected after the cancelled run; a file missing from it was never started.
  QStringList Log;
  // True when the command announces the cancel with a message and one beep. The distance command
  // does neither and logs no "Canceled!" line.
  bool Message;
};

// WithParamInterface is added separately because TAnalysisFixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class CancelProtocol : public TAnalysisFixture, public ::testing::WithParamInterface<TCancelCase> {};

TEST_P(CancelProtocol, StopsAfterTheCurrentItemWithoutResults) {
  const TCancelCase &test = GetParam();
  selectGroup({{"f1", "abcabc"}, {"f2", "abab"}, {"f3", "aabb"}});
  formCalc->seCount->setValue(2);
  // Starts as false and is set only inside the hook, so the later check also proves that the hook
  // saw the expected line.
  bool locked = false;
  onLog([&](const QString &line) {
    if (line == test.SecondLine) {
      // Every entry of the Calc and Edit menus waits for the command.
      locked = TCommandLock::Busy();
      for (QMenu *menu : {Main->Calc1, Main->Edit1})
        for (QAction *action : menu->actions())
          if (!action->isSeparator())
            locked = locked && !action->isEnabled();
      // The hook runs inside the memo's change signal, so this click arrives while the command is
      // still working on the file. The caption changes to "Close" at once, before the command has
      // stopped.
      formWorking->ButtonCancelClose->click();
      EXPECT_EQ(formWorking->ButtonCancelClose->text(), "Close");
    }
  });
  run(test.Command);
  EXPECT_TRUE(locked);
  EXPECT_EQ(log(), test.Log);
  EXPECT_EQ(lastResults(), nullptr);
  EXPECT_FALSE(formWorking->isVisible());
  if (test.Message) {
    EXPECT_EQ(UI->Messages(), std::vector<std::string>{"Process has been canceled."});
    EXPECT_EQ(UI->Beeps(), 1);
  } else
    EXPECT_TRUE(UI->Events.empty());
  // The entries that were disabled during the run must be usable again after a cancel, and the
  // lock must be free, or no further command could start.
  EXPECT_TRUE(Main->Entropy1->isEnabled());
  EXPECT_TRUE(Main->MakeSurrogateFiles1->isEnabled());
  EXPECT_FALSE(TCommandLock::Busy());

  // The next run starts with "Cancel" and runs to its end.
  QString caption;
  UI->Clear();
  // Removes the first hook. Without this the second run would log the same line, click Cancel
  // again and end without results. The call cuts every connection from the memo to formWorking,
  // whatever made it.
  QObject::disconnect(formWorking->Memo1, nullptr, formWorking, nullptr);
  // Each logged line overwrites the caption, so the value checked is the one shown at the last
  // line of the run.
  onLog([&](const QString &) { caption = formWorking->ButtonCancelClose->text(); });
  run(test.Command);
  EXPECT_EQ(caption, "Cancel");
  EXPECT_NE(lastResults(), nullptr);
  EXPECT_TRUE(UI->Events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CancelProtocol,
    ::testing::Values(TCancelCase{"Entropy",
                                  &TFormMain::Entropy1Click,
                                  "Processing f2",
                                  {"Processing f1", "Processing f2", "Canceled!"},
                                  true},
                      // A cancel during the last file still counts.
                      TCancelCase{"EntropyLastFile",
                                  &TFormMain::Entropy1Click,
                                  "Processing f3",
                                  {"Processing f1", "Processing f2", "Processing f3", "Canceled!"},
                                  true},
                      TCancelCase{"Complexity",
                                  &TFormMain::GrammaticalComplexity1Click,
                                  "Processing f2",
                                  {"Processing f1", "Processing f2", "Canceled!"},
                                  true},
                      TCancelCase{"Surrogates",
                                  &TFormMain::SurrogateStatistics1Click,
                                  "Processing f2",
                                  {"Processing f1", "Processing f2", "Canceled!"},
                                  true},
                      TCancelCase{"Distance",
                                  &TFormMain::AlgorithmicDistance1Click,
                                  "Sequence 1: f2",
                                  {"Calculating Algorithmic Distance between 3 Sequences...",
                                   "Sequence 0: f1", "Sequence 1: f2"},
                                  false}),
    [](const auto &info) { return std::string(info.param.Name); });

// A file deleted after it was put into the project.
struct TMissingCase {
  const char *Name;
  TCommand Command;
  // The grid rows after the header up to the path; none: no results window.
  std::vector<std::string> Rows;
};

// Combines the fixture with one parameter per command, since the commands treat an unreadable file
// differently: some skip it and go on, the distance command gives up.
class MissingFile : public TAnalysisFixture, public ::testing::WithParamInterface<TMissingCase> {};

TEST_P(MissingFile, IsReportedByTheLoad) {
  const TMissingCase &test = GetParam();
  const std::vector<std::string> files = selectGroup({{"a", "AAB"}, {"b", "bbbb"}});
  // The file is removed after the selection, so the project still lists it and the command
  // discovers the loss only when it loads the file.
  std::filesystem::remove(files[0]);
  run(test.Command);
  ASSERT_FALSE(UI->Messages().empty());
  // Only the first message is compared, which leaves a command free to report more after it.
  EXPECT_EQ(UI->Messages().front(), "Sequence File not found: " + files[0]);
  TformResults *results = lastResults();
  // A distance needs every sequence, so one lost file leaves nothing to show and no window opens.
  if (test.Rows.empty()) {
    EXPECT_EQ(results, nullptr);
    return;
  }
  ASSERT_NE(results, nullptr);
  std::vector<std::string> rows = gridRows(results);
  rows.erase(rows.begin());
  // The temporary folder has a different name in each run, so the row is cut where the path
  // begins. The remaining file is numbered 1, which shows that the lost one leaves no gap.
  for (std::string &row : rows)
    row = row.substr(0, row.find(Dir.Path()));
  EXPECT_EQ(rows, test.Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MissingFile,
    ::testing::Values(TMissingCase{"Entropy", &TFormMain::Entropy1Click, {"1\tb\t4\t1\t0\t"}},
                      TMissingCase{
                          "Surrogates", &TFormMain::SurrogateStatistics1Click, {"1\tb\t0\t3\t3\t0\t4\t1\t"}},
                      TMissingCase{"Distance", &TFormMain::AlgorithmicDistance1Click, {}}),
    [](const auto &info) { return std::string(info.param.Name); });

// The complexity command keeps a row for a file it could not load, with length 0, alphabet 0 and
// empty K and time, where entropy and surrogates drop the row.
TEST_F(CalcCommands, MissingFileStillGetsAComplexityRow) {
  const std::vector<std::string> files = selectGroup({{"a", "AAB"}, {"b", "abab"}});
  std::filesystem::remove(files[0]);
  run(&TFormMain::GrammaticalComplexity1Click);
  EXPECT_EQ(UI->Messages(), std::vector<std::string>{"Sequence File not found: " + files[0]});
  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  const std::vector<std::string> rows = gridRows(results);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "1\ta\t0\t0\t\t\t" + files[0]);
}

TEST_F(CalcCommands, SurrogatesAfterASurrogateRunOfOneSymbol) {
  selectGroup({{"a", std::string(30, 'a')}});
  formCalc->seCount->setValue(1);
  run(&TFormMain::SurrogateStatistics1Click);
  ASSERT_NE(lastResults(), nullptr);
  const std::vector<std::string> rows = gridRows(lastResults());
  ASSERT_EQ(rows.size(), 2u);
  // The columns after the name are R, Cm, <C>, H, length and alphabet. With a single symbol Cm and
  // <C> are both 11, so R is 0, and the entropy is 0 as well.
  EXPECT_EQ(rows[1].substr(0, rows[1].find(Dir.Path())), "1\ta\t0\t11\t11\t0\t30\t1\t");
}

TEST_F(CalcCommands, CorpusGoesInFrontOfEachSequence) {
  // The corpus files are written through the group as well, so they are also processed as
  // sequences. Only f gives a length of 3 + 3 + 9 = 15; the other two reach 9 each.
  const std::vector<std::string> files = selectGroup({{"c1", "xyz"}, {"c2", "zyx"}, {"f", "abcabcabc"}});
  formCalc->CorpusFiles = {files[0], files[1]};
  formCalc->cbAddCorpus->setChecked(true);
  // Selects the whole group again before the command runs, after the corpus has been set in the
  // options.
  formProject->groupExists("G", true);
  run(&TFormMain::GrammaticalComplexity1Click);
  formCalc->cbAddCorpus->setChecked(false);
  TformResults *results = lastResults();
  ASSERT_NE(results, nullptr);
  const QString report = results->Memo1->toPlainText();
  EXPECT_TRUE(report.contains(qs("\nCorpus Sequence (CS):\n" + files[0] + "\n+ " + files[1] +
                                 "\n\nSequence File = CS + " + files[2] + "\n")));
  EXPECT_TRUE(report.contains("Sequence Length = 15\n"));
}

// With one file the partial bar follows the engine run, while the global
// bar counts the one file.
TEST_F(CalcCommands, ComplexityOfOneFileMovesThePartialBarDuringTheRun) {
  selectGroup({{"long", longText()}});
  std::vector<int> during, values;
  QObject::connect(formWorking->ProgressBar2, &QProgressBar::valueChanged, formWorking, [&](int value) {
    // All values are kept for the order check, while those seen with the engine's name in the
    // status bar also go into `during`, which proves movement inside the run itself.
    values.push_back(value);
    if (Main->StatusText(0) == "Grammar Complexity")
      during.push_back(value);
  });
  run(&TFormMain::GrammaticalComplexity1Click);
  EXPECT_EQ(formWorking->ProgressBar1->maximum(), 1);
  EXPECT_EQ(formWorking->ProgressBar2->maximum(), TRunPosition::Total);
  // Must stop the test here, because back() on an empty vector is undefined.
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), TRunPosition::Total);
  // The bar may not jump back at any point between its first value and the full total.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  // A value strictly between 0 and the total is needed, as a bar that leaps from empty to full
  // would satisfy the checks above.
  EXPECT_TRUE(std::any_of(during.begin(), during.end(),
                          [](int value) { return value > 0 && value < TRunPosition::Total; }));
}

// The two engine runs of one file side by side: the partial bar shows how
// far they have come while the global bar counts the runs.
TEST_F(CalcCommands, DistanceOfOneFileMovesThePartialBarWhileItsRunsAreUnderWay) {
  selectGroup({{"long", longText()}});
  std::vector<int> values;
  QObject::connect(formWorking->ProgressBar2, &QProgressBar::valueChanged, formWorking,
                   [&](int value) { values.push_back(value); });
  run(&TFormMain::AlgorithmicDistance1Click);
  ASSERT_NE(lastResults(), nullptr);
  // One file needs two engine runs, one for the sequence alone and one for the sequence paired
  // with itself.
  EXPECT_EQ(formWorking->ProgressBar1->maximum(), 2);
  // The order of the values is not checked here; one value between the ends is enough to show that
  // the bar moves before a run is complete.
  EXPECT_TRUE(std::any_of(values.begin(), values.end(),
                          [](int value) { return value > 0 && value < TRunPosition::Total; }));
}

// A click on Cancel while the engine is still compressing one long sequence
// is handled at once, and the run stops after that sequence.
TEST_F(CalcCommands, CancelIsHandledDuringOneLongEngineRun) {
  selectGroup({{"long", longText()}, {"short", "abab"}});
  QString moduleAtClick;
  int clicks = 0;
  onLog([&](const QString &line) {
    if (line != "Processing long")
      return;
    // Runs at the first moment the command lets events through.
    QTimer::singleShot(0, formWorking, [&] {
      moduleAtClick = Main->StatusText(0);
      ++clicks;
      formWorking->ButtonCancelClose->click();
    });
  });
  run(&TFormMain::GrammaticalComplexity1Click);
  // Rules out that the timer never fired, in which case the status text would be empty and the
  // cancel untested.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(moduleAtClick, "Grammar Complexity"); // the engine was still at work
  // The second file never appears in the log, so the command stopped after the sequence that was
  // under way.
  EXPECT_EQ(log(), (QStringList{"Processing long", "Canceled!"}));
  EXPECT_EQ(lastResults(), nullptr);
  // The module name must be gone from the status bar after a cancelled run too.
  EXPECT_EQ(Main->StatusText(0), "");
}

} // namespace
