#include "analysis/ComplexityAnalysis.h"

#include "grammar/ComplexityReport.h"
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"
#include "core/UserInterface.h"

bool TComplexityAnalysis::Run(const std::vector<std::string> &files, const std::vector<std::string> &corpusFiles,
                              const TByteSet &excluded, TProgress &progress, const TRecAnalysisTexts &texts) {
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
  for (std::int64_t i = 0; i < total; ++i) {
    const std::string &fileName = files[i];
    progress.Log("Processing " + FileNameOnly(fileName));
    progress.Position(i, total);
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
      reference.SetProgress(&progress);
      succeeded = reference.Run(sequence);
      ShowFailure(reference.Failure);
    } else {
      fast.SetProgress(&progress);
      succeeded = fast.Run(sequence);
      ShowFailure(fast.Failure);
    }
    const TGrammarResults &grammar =
        StepByStep ? static_cast<const TGrammarResults &>(reference) : fast;
    if (succeeded)
      Report += ComplexityReportSection(grammar, sequence, fileName, options);
    Rows.push_back(ComplexityGridRow(grammar, sequence, fileName, texts.DecimalSeparator));
    if (!progress.KeepRunning())
      return false;
  }
  return true;
}
