// SPDX-License-Identifier: MIT
#include "analysis/CalcCommands.h"

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/CalcForm.h"
#include "workbench/CommandLock.h"
#include "analysis/ComplexityAnalysis.h"
#include "analysis/EntropyAnalysis.h"
#include "analysis/SurrogateHistogram.h"
#include "workbench/ResultsForm.h"
#include "analysis/SurrogateStatistics.h"
#include "analysis/TreeBootstrap.h"
#include "analysis/SymbolStatistics.h"
#include "analysis/WorkingForm.h"
#include "analysis/WorkingProgress.h"
#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "core/Random.h"
#include "grammar/ComplexityReport.h"
#include "matrix/HeatMap.h"
#include "matrix/Newick.h"
#include "matrix/TreeDrawing.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QCheckBox>
#include <QMainWindow>
#include <QPainter>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

// The Calc menu: each command takes the project window's selection, asks
// for its options, works through the files in the progress window and shows
// its figures in a new results window.

namespace {

// Carries the Calc commands from the menu click to the results window. Each command takes the
// TCommandLock; all but the symbol statistics then check the selection, run the options dialog,
// start the progress window, run an analysis object and call finish. Only a complete run whose
// windows still exist goes on to build a TformResults, fill its tabs and pass it to the workbench.
// The dialog, the progress window and the workbench are shared globals, so options are read from
// formCalc after it has closed, and finish has to come before Workbench() is used again.
std::vector<std::string> selectedFiles() {
  return Workbench() ? Workbench()->SelectedFiles() : std::vector<std::string>();
}

// Tells the user itself when nothing is selected, so a command that gets false just returns. A
// missing workbench counts as an empty selection.
bool haveSelection() {
  if (!selectedFiles().empty())
    return true;
  UI().ShowMessage("You must select at least one sequence");
  return false;
}

// The options dialog on the tab set of `page`; true when closed with OK.
bool askOptions(QWidget *page, const QString &caption) {
  formCalc->MakeVisible(page);
  formCalc->setWindowTitle(caption);
  return formCalc->exec() == QDialog::Accepted;
}

// Takes Workbench() as present, unlike selectedFiles. DateText stays empty, so a report carries
// the time at which it is made.
TRecAnalysisTexts windowTexts() {
  TRecAnalysisTexts texts;
  texts.Title = ss(Workbench()->AppTitle());
  texts.DecimalSeparator = DecimalSeparator();
  return texts;
}

// A new results window owned by the main window, with the given tabs.
TformResults *newResults(const QString &caption, bool text, bool grid, bool image = false) {
  auto *results = new TformResults(Workbench()->MainWindow());
  if (!image)
    results->HideTab(results->tsImage);
  if (!text)
    results->HideTab(results->tsText);
  if (!grid)
    results->HideTab(results->tsGrid);
  results->setWindowTitle(caption);
  return results;
}

// Row 0 the header from column 1 on, then row j the number j and the cells.
void fillTable(TStringGrid *grid, const std::vector<std::string> &header,
               const std::vector<std::vector<std::string>> &rows) {
  // One column more than the header, for the row numbers: 4 names give 5 columns and each cell
  // moves one to the right. The count comes from the header alone, so no row may hold more cells
  // than the header has names.
  grid->SetColCount(static_cast<int>(header.size()) + 1);
  grid->SetRowCount(static_cast<int>(rows.size()) + 1);
  grid->SetCell(0, 0, QString());
  for (std::size_t c = 0; c < header.size(); ++c)
    grid->SetCell(static_cast<int>(c) + 1, 0, qs(header[c]));
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const int row = static_cast<int>(j) + 1;
    grid->SetCell(0, row, QString::number(row));
    for (std::size_t c = 0; c < rows[j].size(); ++c)
      grid->SetCell(static_cast<int>(c) + 1, row, qs(rows[j][c]));
  }
}

// Called last by the commands, because the columns are fitted to the cells that are in the grid at
// this moment.
void showResults(TformResults *results) {
  results->FitColumns();
  Workbench()->AddChild(results);
}

std::string real(double value) { return FormatFloat(value, DecimalSeparator()); }

// After the work: false when the program closed meanwhile, true when the
// run was complete (and the progress window has said so and closed).
bool finish(bool complete, bool quiet = false) {
  // The windows keep answering while an analysis works, so both may have gone by now. The callers
  // rely on this test: after a true result they use Workbench() without asking again.
  if (!Workbench() || !formWorking)
    return false;
  // Called for a run that was broken off as well; the return value alone tells the caller whether
  // there are figures to show.
  formWorking->Finish(quiet);
  return complete;
}

} // namespace

void CalcCommands::GrammaticalComplexity1Click() {
  // Held until the method returns, so it spans both the dialog and the work, during which the
  // window still handles events and another menu click could come in.
  TCommandLock lock;
  // The tests run from left to right: the selection is checked before the dialog opens, so nobody
  // sets options for an empty list.
  if (!lock.Acquired() || !haveSelection() ||
      !askOptions(formCalc->tsGrammar, QStringLiteral("Calc Grammatical Complexity")))
    return;
  // Read after the dialog has closed and kept as a copy, so the progress count, the run and the
  // results refer to one and the same list.
  const std::vector<std::string> files = selectedFiles();
  formWorking->Start(static_cast<int>(files.size()));
  TWorkingProgress progress(formWorking);
  TWorkingProgress runProgress(formWorking, 2);
  TComplexityAnalysis analysis;
  // The analysis holds only a pointer to this second link, which therefore has to live until Run
  // has returned.
  analysis.RunProgress = &runProgress;
  analysis.StepByStep = formCalc->cbStepByStep->isChecked();
  analysis.RuleFrequency = formCalc->cbRuleFrequency->isChecked();
  const bool complete = analysis.Run(files, formCalc->getCorpusFiles(), formCalc->getInvalidCharacters(),
                                     progress, windowTexts());
  if (!finish(complete))
    return;

  TformResults *results = newResults(QStringLiteral("Results - Grammar Complexity"), true, true);
  results->SetReport(analysis.Report);
  fillTable(results->StringGrid1, ComplexityGridHeader(), analysis.Rows);
  results->SetActiveTab(results->tsGrid);
  showResults(results);
}

void CalcCommands::AlgorithmicDistance1Click() {
  TCommandLock lock;
  if (!lock.Acquired() || !haveSelection() ||
      !askOptions(formCalc->tsDistances, QStringLiteral("Calc Algorithmic Distance")))
    return;
  const std::vector<std::string> files = selectedFiles();
  const auto n = static_cast<std::int64_t>(files.size());
  // The bar counts engine runs rather than files: 4 files need 4 + 4 * 5 / 2 = 14.
  formWorking->Start(static_cast<int>(TAlgorithmicDistance::RunCount(n)));
  TWorkingProgress progress(formWorking);
  TAlgorithmicDistance distance;
  distance.Threads = 0; // one engine per core
  TWorkingProgress runProgress(formWorking, 2);
  distance.RunProgress = &runProgress;
  const std::string cacheFolder = formCalc->getKCacheFolder();
  // Owns the cache for the length of the command, since the distance object keeps just a bare
  // pointer to it. Without a folder the pointer stays null and no cache is used.
  std::optional<TKCache> cache;
  if (!cacheFolder.empty())
    distance.Cache = &cache.emplace(cacheFolder);
  bool complete = distance.Compute(files, formCalc->getCorpusFiles(), formCalc->getInvalidCharacters(),
                                   progress, windowTexts());
  // The support of the tree's groups, from the sequences without the corpus.
  const int replicates = formCalc->seSupportReplicates->value();
  TTreeBootstrap bootstrap;
  TPhyloTree supported;
  // With 0 replicates the whole block is skipped; bootstrap.Names and the tree then stay empty,
  // which the drawing below allows for.
  if (complete && replicates > 0) {
    TDistanceRuns texts;
    // The result goes into complete, so a failed load skips the replicates and ends the command in
    // finish like a cancel.
    complete = texts.Load(files, {}, formCalc->getInvalidCharacters());
    bootstrap.Texts = texts.Texts;
    for (const std::string &file : files)
      bootstrap.Names.push_back(FileNameOnly(file));
    // The index becomes the method directly, so the items of the combo box have to keep the order
    // of TTreeMethod.
    bootstrap.Method = static_cast<TTreeMethod>(formCalc->cbSupportMethod->currentIndex());
    bootstrap.Block = static_cast<std::uint32_t>(formCalc->seSupportBlock->value());
    {
      // The inner braces hold this lock for the seeding and a single draw only; the replicates run
      // after it has been released.
      TRandomLock randomLock;
      RandomizeOnce();
      // Drawn once for the command and printed in the report beside the replicates, the block
      // length and the method.
      bootstrap.Seed = static_cast<std::uint64_t>(Random() * 0x1p62);
    }
    formWorking->AddLog("Support of the tree: " + std::to_string(replicates) + " replicates");
    TWorkingProgress replicateProgress(formWorking, 2);
    std::map<std::string, int> counts;
    complete = complete && bootstrap.SupportedTree(replicates, supported, counts, replicateProgress);
  }
  // A failed load has been reported by the load; a cancel needs no message.
  if (!finish(complete, true))
    return;

  TformResults *results = newResults(
      QStringLiteral("Results - Algorithmic Distance D(x,y), Relative Distance d(x,y)"), true, true, true);
  std::string report = distance.Report;
  const std::string method = ss(formCalc->cbSupportMethod->currentText());
  if (replicates > 0) {
    // A Block of 0 means the automatic length, for which the report gives the rule instead of a
    // number.
    report += std::string("\r\n") + "Tree support: " + std::to_string(replicates) +
              " block bootstrap replicates, " + "block length " +
              (bootstrap.Block ? std::to_string(bootstrap.Block) : "max(50, ceil(sqrt(n)))") + ", " + method +
              ", seed " + std::to_string(bootstrap.Seed) + "\r\n" + NewickText(supported) + "\r\n";
    results->NewickText = NewickText(supported);
  }
  results->SetReport(report);
  // The Image tab: the heat map of d and, under it, the supported tree.
  THeatMap map;
  map.Names = bootstrap.Names;
  // The names are filled above only when support was asked for; otherwise they are derived here.
  // Either way they follow the order of files, which the pair numbers in Lower refer to.
  if (map.Names.empty())
    for (const std::string &file : files)
      map.Names.push_back(FileNameOnly(file));
  map.Lower = distance.RelativeLower();
  // Needs Names and Lower in place, and has to run before Width and Height are read for the tree
  // and for the picture size.
  map.Layout();
  supported.Title = "Bootstrap Support";
  supported.SubTitle = std::to_string(replicates) + " replicates, " + method;
  supported.ImageWidth = map.Width();
  // Grows with the number of files but not below 300: 5 files come to 200 and get 300, while 20
  // files get 530.
  supported.ImageHeight = std::max(300, 22 * static_cast<int>(files.size()) + 90);
  // Without replicates the height is 0, which keeps the picture as high as the heat map and makes
  // paint stop after it.
  const int treeHeight = replicates > 0 ? supported.ImageHeight : 0;
  const QSize size(map.Width(), map.Height() + treeHeight);
  // One routine draws both the pixel image and the SVG, so the two show the same picture.
  auto paint = [&](QPainter &painter) {
    map.Paint(painter);
    if (treeHeight == 0)
      return;
    // Moves the origin below the heat map, because the tree is drawn from its own top left corner.
    painter.translate(0, map.Height());
    PaintTree(supported, painter, false);
  };
  results->SetImage(PictureImage(size, paint));
  results->SvgImage = PictureSvg(size, map.Title, paint);
  // The titles are ordinary cells here, so a block with its titles can be
  // copied or sent to a matrix window.
  TStringGrid *grid = results->StringGrid1;
  grid->SetFixedRows(0);
  grid->SetFixedCols(0);
  // Not passed to fillTable, which would add a numbered column and a header row: these rows carry
  // their titles already. For 3 files the grid has 14 rows of 4 cells.
  const std::vector<std::vector<std::string>> rows = distance.GridRows(DecimalSeparator());
  grid->SetColCount(static_cast<int>(n) + 1);
  grid->SetRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      grid->SetCell(static_cast<int>(c), static_cast<int>(r), qs(rows[r][c]));
  results->SetActiveTab(results->tsGrid);
  showResults(results);
}

void CalcCommands::Entropy1Click() {
  TCommandLock lock;
  if (!lock.Acquired() || !haveSelection() ||
      !askOptions(formCalc->tsEntropy, QStringLiteral("Calc Entropy")))
    return;
  const std::vector<std::string> files = selectedFiles();
  formWorking->Start(static_cast<int>(files.size()));
  TWorkingProgress progress(formWorking);
  TEntropyAnalysis analysis;
  const bool complete = analysis.Run(files, formCalc->getInvalidCharacters(), progress);
  if (!finish(complete))
    return;

  TformResults *results = newResults(QStringLiteral("Results - Entropy"), false, true);
  // The cells are matched to the header names by position alone, so both lists have to be changed
  // together.
  std::vector<std::vector<std::string>> rows;
  for (const TRecEntropy &record : analysis.Records)
    rows.push_back({record.Name, std::to_string(record.Length), std::to_string(record.AlphabetSize),
                    real(record.H), record.Path});
  fillTable(results->StringGrid1, {"Sequence", "Length", "Alphabet Length", "H", "File Name"}, rows);
  results->SetActiveTab(results->tsGrid);
  showResults(results);
}

void CalcCommands::SurrogateStatistics1Click() {
  TCommandLock lock;
  if (!lock.Acquired() || !haveSelection() ||
      !askOptions(formCalc->tsSurrogateStatistics, QStringLiteral("Calc Grammatical Complexity")))
    return;
  const int count = formCalc->seCount->value();
  const std::vector<std::string> files = selectedFiles();
  formWorking->Start(static_cast<int>(files.size()));
  TWorkingProgress progress(formWorking, 1);
  // The partial bar follows the surrogates' engine runs, finished or under
  // way, rather than only counting the finished ones.
  TWorkingProgress partial(formWorking, 2);
  // A plain TProgress for the argument that Run asks for; it is tied to no window here, as the
  // partial bar already belongs to the link above.
  TProgress counted;
  TSurrogateStatistics statistics;
  statistics.RunProgress = &partial;
  // Relies on the combo box listing its items in the order of TPreserve.
  statistics.Preserve = static_cast<TPreserve>(formCalc->cbPreserve->currentIndex());
  const bool complete = statistics.Run(files, formCalc->getInvalidCharacters(), count, progress, counted);
  if (!finish(complete))
    return;

  TformResults *results = newResults(QStringLiteral("Results - Algorithmic Redundancy"), true, true, true);
  TSurrogateHistogram histogram;
  histogram.Records = statistics.Records;
  histogram.SubTitle =
      std::to_string(count) + " surrogates, preserve " + PreserveCaption(statistics.Preserve);
  results->SetImage(histogram.Image());
  results->SvgImage = histogram.Svg();
  // The Text tab: how far each sequence lies from its surrogates.
  auto figure = [](double value) { return std::isfinite(value) ? real(value) : std::string(); };
  // SD and Z pass through figure, which leaves the field empty when the value is infinite or not a
  // number. The tabs are written all the same, so the later columns keep their places.
  std::string significance = "Sequence\tCm\t<C>\tsd\tz\tp\r\n";
  for (const TRecSurrogateStatistics &record : statistics.Records)
    significance += record.Name + "\t" + std::to_string(record.Cm) + "\t" + real(record.C) + "\t" +
                    figure(record.SD) + "\t" + figure(record.Z) + "\t" + real(record.P) + "\r\n";
  significance += std::string("Preserve\t") + PreserveCaption(statistics.Preserve) + "\r\n";
  for (const std::string &problem : statistics.TooShort)
    significance += "\r\n" + problem;
  results->SetReport(significance);
  // Has to follow SetReport, since it works on the report that the window holds.
  results->AlignReportColumns();
  std::vector<std::vector<std::string>> rows;
  for (const TRecSurrogateStatistics &record : statistics.Records)
    rows.push_back({record.Name, real(record.R), std::to_string(record.Cm), real(record.C), real(record.H),
                    std::to_string(record.Length), std::to_string(record.AlphabetSize), record.Path});
  fillTable(results->StringGrid1,
            {"Sequence", "R", "Cm", "<C>", "H", "Length", "Alphabet Length", " File Name"}, rows);
  results->SetActiveTab(results->tsGrid);
  showResults(results);
}

void CalcCommands::SymbolStatistics1Click() {
  TCommandLock lock;
  if (!lock.Acquired())
    return;
  const std::vector<std::string> files = selectedFiles();
  // Exactly one file is needed, and an empty selection gets the same message as several, so
  // haveSelection is not called here.
  if (files.size() != 1) {
    UI().ShowMessage("You must select only one sequence");
    return;
  }
  TSymbolStatistics statistics;
  // Runs directly, without the options dialog or the progress window, so there is no finish to
  // call afterwards.
  statistics.Run(files.front());

  TformResults *results =
      newResults(qs("Results - Symbol Statistics - " + statistics.FileNames), false, true);
  TStringGrid *grid = results->StringGrid1;
  grid->SetColCount(4);
  // Row 0 holds the titles, hence one row more than there are records; column 0 is left for the
  // row numbers.
  grid->SetRowCount(static_cast<int>(statistics.Records.size()) + 1);
  grid->SetCell(1, 0, QStringLiteral("Symbol"));
  grid->SetCell(2, 0, QStringLiteral("Ascii code"));
  grid->SetCell(3, 0, QStringLiteral("Frequency"));
  for (std::size_t i = 0; i < statistics.Records.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const TRecSymbol &record = statistics.Records[i];
    // The byte as the 8-bit code page shows it; a CR or TAB stays invisible.
    grid->SetCell(0, row, QString::number(row));
    // Latin-1 gives each byte the character of the same code, so 65 appears as A here and as 65 in
    // the next column.
    grid->SetCell(1, row, QString(QChar::fromLatin1(static_cast<char>(record.Symbol))));
    grid->SetCell(2, row, QString::number(record.Symbol));
    grid->SetCell(3, row, QString::number(record.Frequency));
  }
  results->SetActiveTab(results->tsGrid);
  showResults(results);
}
