// SPDX-License-Identifier: MIT
#include "analysis/ComplexityAnalysis.h"

#include "analysis/ProgressRelay.h"
#include "analysis/RunPool.h"

#include "grammar/ComplexityReport.h"
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"
#include "grammar/RunPosition.h"

#include "core/UserInterface.h"

#include <utility>

bool TComplexityAnalysis::Run(const std::vector<std::string> &files,
                              const std::vector<std::string> &corpusFiles, const TByteSet &excluded,
                              TProgress &progress, const TRecAnalysisTexts &texts) {
  Report.clear();
  Rows.clear();
  TSequence sequence;
  sequence.SetExcluded(excluded);

  TComplexityReportOptions options;
  options.Title = texts.Title;
  options.DateText = texts.DateText;
  options.DecimalSeparator = texts.DecimalSeparator;
  options.RuleFrequency = RuleFrequency;
  options.StepByStep = StepByStep;
  options.CorpusMode = !corpusFiles.empty();
  options.CorpusHeader = CorpusHeaderText(corpusFiles);
  std::string corpusText;
  if (options.CorpusMode) {
    sequence.LoadFromFile(corpusFiles.front());
    ShowFailure(sequence.Failure);
    for (std::size_t i = 1; i < corpusFiles.size(); ++i) {
      sequence.AddFile(corpusFiles[i]);
      ShowFailure(sequence.Failure);
    }
    corpusText = sequence.GetText();
  }

  const auto total = static_cast<std::int64_t>(files.size());
  // Where the engine's positions go when no one shows them.
  TProgress ignored;
  for (std::int64_t i = 0; i < total; ++i) {
    const std::string &fileName = files[i];
    progress.Log("Processing " + FileNameOnly(fileName));
    // The engine's module text, shown already while the file is read.
    progress.Status(0, "Grammar Complexity");
    progress.Position(i, total);
    TProgress &runProgress = RunProgress ? *RunProgress : ignored;
    runProgress.Position(0, TRunPosition::Total);
    // The load, the engine and the report run on a worker, so that the
    // windows answer however long one step of a huge sequence takes; their
    // progress is forwarded here while this thread waits.
    std::string section;
    std::vector<std::string> row;
    TProgressRelay relay;
    TRunPool::THooks hooks;
    hooks.Work = [&](std::size_t, int) {
      if (options.CorpusMode) {
        sequence.LoadFromString(corpusText);
        sequence.AddFile(fileName);
      } else
        sequence.LoadFromFile(fileName);
      ShowFailure(sequence.Failure);
      // The fast engine gives the same grammar; only the reference engine
      // writes the step-by-step text.
      TGrammar reference;
      TFastGrammar fast;
      bool succeeded;
      if (StepByStep) {
        reference.SetStepByStep(true);
        reference.SetProgress(&relay);
        succeeded = reference.Run(sequence);
        ShowFailure(reference.Failure);
      } else {
        fast.SetProgress(&relay);
        // The report needs only the length: the engine takes the symbols.
        succeeded = fast.Run(std::move(sequence));
        ShowFailure(fast.Failure);
      }
      const TGrammarResults &grammar = StepByStep ? static_cast<const TGrammarResults &>(reference) : fast;
      if (succeeded)
        section = ComplexityReportSection(grammar, sequence, fileName, options);
      row = ComplexityGridRow(grammar, sequence, fileName, texts.DecimalSeparator);
    };
    // Reporting the position also lets the windows process their events.
    hooks.Idle = [&] {
      relay.Forward(progress, runProgress);
      progress.Position(i, total);
    };
    TRunPool(1).Run(1, hooks);
    relay.Forward(progress, runProgress);
    Report += section;
    Rows.push_back(std::move(row));
    if (!progress.KeepRunning())
      return false;
  }
  return true;
}
