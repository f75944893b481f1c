// SPDX-License-Identifier: MIT
// Calc > Complexity Profile: K of every window along one sequence, as a line
// plot on the Image tab and a table on the Grid tab.

#include "analysis/CalcForm.h"
#include "analysis/ProfilePlot.h"
#include "workbench/CommandLock.h"
#include "workbench/ResultsForm.h"
#include "analysis/WorkingForm.h"
#include "analysis/WorkingProgress.h"
#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "grammar/ComplexityProfile.h"
#include "grammar/ComplexityReport.h"
#include "analysis/CalcCommands.h"
#include "workbench/Workbench.h"

#include <QMainWindow>

#include <algorithm>

namespace {

// A whole number from an input box, within [min, max]; nothing after a
// cancel or, with the conversion message shown, after a wrong text.
std::optional<std::int64_t> askNumber(const std::string &prompt, const std::string &fallback,
                                      std::int64_t min) {
  // Cancel and a rejected text both return nothing, so callers have one test; only the rejected
  // text has shown a message by then.
  const std::optional<std::string> text = UI().InputBox("Complexity Profile", prompt, fallback);
  if (!text)
    return std::nullopt;
  std::int64_t value = 0;
  // Out-of-range numbers get the same message as text that is no number. The upper bound of
  // 0xFFFFFFFF is what lets the caller cast window and step to 32 bits without loss.
  if (!TryStrToInt(*text, value) || value < min || value > 0xFFFFFFFFLL) {
    UI().ShowError("'" + *text + "' is not a valid integer value");
    return std::nullopt;
  }
  return value;
}

} // namespace

void CalcCommands::ComplexityProfile1Click() {
  // The lock lives until the method returns, so every early return below releases it as well.
  TCommandLock lock;
  if (!lock.Acquired())
    return;
  const std::vector<std::string> files =
      Workbench() ? Workbench()->SelectedFiles() : std::vector<std::string>();
  if (files.size() != 1) {
    UI().ShowMessage("You must select only one sequence");
    return;
  }
  formCalc->MakeVisible(formCalc->tsCharacters);
  formCalc->setWindowTitle(QStringLiteral("Calc Complexity Profile"));
  if (formCalc->exec() != QDialog::Accepted)
    return;
  const std::optional<std::int64_t> window = askNumber("Window (symbols)", "1000", 2);
  if (!window)
    return;
  // A tenth of the window is proposed, raised to 1 for small windows: 1000 proposes 100, while 5 /
  // 10 gives 0 and proposes 1. The minimum of 1 also keeps the division by the step below valid.
  const std::optional<std::int64_t> step =
      askNumber("Step (symbols)", std::to_string(std::max<std::int64_t>(*window / 10, 1)), 1);
  if (!step)
    return;

  TSequence sequence;
  // The excluded characters must be set before loading, so that they are in place while the file
  // is read.
  sequence.SetExcluded(formCalc->getInvalidCharacters());
  const bool loaded = sequence.LoadFromFile(files.front());
  // Called before `loaded` is tested, so that a failed load is reported and not just dropped.
  ShowFailure(sequence.Failure);
  if (!loaded)
    return;
  if (sequence.Count < *window) {
    UI().ShowMessage("The sequence has " + std::to_string(sequence.Count) +
                     " symbols, fewer than one window of " + std::to_string(*window) + ".");
    return;
  }
  // Number of full windows: 10000 symbols with window 1000 and step 100 give 9000 / 100 + 1 = 91.
  // The length check above keeps the difference from going negative, so there is at least one.
  const std::int64_t total = (static_cast<std::int64_t>(sequence.Count) - *window) / *step + 1;
  // Start takes an int, hence the cap at 2^30 for very long sequences with a small step.
  formWorking->Start(static_cast<int>(std::min<std::int64_t>(total, 1 << 30)));
  formWorking->AddLog("Processing " + FileNameOnly(files.front()));
  TWorkingProgress progress(formWorking);
  std::vector<TRecProfileWindow> windows;
  const bool complete = ComplexityProfile(sequence, static_cast<std::uint32_t>(*window),
                                          static_cast<std::uint32_t>(*step), windows, &progress);
  // Both are tested again after the long calculation, because the lines below dereference them.
  if (!Workbench() || !formWorking)
    return;
  formWorking->Finish();
  // Failures of single windows are shown even when the run did not complete; only the results form
  // is left out then.
  for (const TRecProfileWindow &w : windows)
    ShowFailure(w.Failure);
  if (!complete)
    return;

  auto *results = new TformResults(Workbench()->MainWindow());
  results->HideTab(results->tsText);
  results->setWindowTitle(QStringLiteral("Results - Complexity Profile"));
  TStringGrid *grid = results->StringGrid1;
  grid->SetColCount(5);
  // Row 0 holds the header, so window j goes to row j + 1.
  grid->SetRowCount(static_cast<int>(windows.size()) + 1);
  const char *header[] = {"", "Start", "End", "K", "K per symbol"};
  for (int c = 0; c < 5; ++c)
    grid->SetCell(c, 0, QString::fromLatin1(header[c]));
  for (std::size_t j = 0; j < windows.size(); ++j) {
    const int row = static_cast<int>(j) + 1;
    grid->SetCell(0, row, QString::number(row));
    grid->SetCell(1, row, QString::number(windows[j].Start));
    grid->SetCell(2, row, QString::number(windows[j].End));
    grid->SetCell(3, row, QString::number(windows[j].K));
    grid->SetCell(4, row, qs(FloatToStr(windows[j].KPerSymbol)));
  }
  results->SetImage(DrawComplexityProfile(
      windows, "Complexity Profile of " + FileNameOnly(files.front()),
      "window " + std::to_string(*window) + ", step " + std::to_string(*step), 640, 360, DecimalSeparator()));
  results->SetActiveTab(results->tsImage);
  results->FitColumns();
  Workbench()->AddChild(results);
}
