#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliProjectInput.h"

#include "core/Globals.h"
#include "core/Sequences.h"
#include "core/UserInterface.h"
#include "grammar/ComplexityProfile.h"
#include "grammar/ComplexityReport.h"
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string Usage = std::string(
    "Usage: quorvant-cli complexity [OPTIONS] [--] [FILE...]\n"
    "\n"
    "Compresses each sequence file into a grammar and writes its grammatical\n"
    "complexity K. Every byte of a file that the character set does not exclude\n"
    "is one symbol.\n"
    "\n"
    "Options:\n"
    "  --engine ENGINE     fast (the default) or reference, the straightforward\n"
    "                      engine, to cross-check a result: both give the same\n"
    "                      grammar and K; --steps always uses the reference engine\n"
    "  --charset SET       bytes that are not symbols:\n"
    "                        default  control codes 0..31 except CR and LF (the default)\n"
    "                        control  control codes 0..31\n"
    "                        none     no byte is excluded\n"
    "                        fasta    FASTA files: lines that begin with \">\" or \";\"\n"
    "                                 are skipped, CR, LF, blanks and TABs are not\n"
    "                                 symbols; the records make one sequence\n"
    "  --split-records     read each file as FASTA records and measure every record\n"
    "                      as a sequence of its own (named by its header line)\n"
    "  --window W          a complexity profile: K of every window of W symbols\n"
    "                      (at least 2) along each sequence\n"
    "  --step S            with --window: a window starts every S symbols (default W)\n"
    "  --json              write one JSON document with the same figures\n"
    "  --corpus FILE       put FILE in front of each sequence; repeat the option to\n"
    "                      join several corpus files in the order given\n") + ProjectHelp +
    "  --report            write the full report of each file (program title, date,\n"
    "                      sequence, length, alphabet, K, time, grammar sequence and\n"
    "                      rules) with CR LF line ends instead of the table\n"
    "  --rule-frequency    with --report: the rules with their frequencies and the\n"
    "                      terminal text each one expands to\n"
    "  --steps             with --report: add the step-by-step text of the compression\n"
    "                      (slow for sequences longer than a few thousand symbols)\n"
    "  -h, --help          show this text\n"
    "\n"
    "Output without --report: a tab-separated table with the header line\n"
    "  name  length  alphabet  K  seconds  path\n"
    "and one row per file in the order given; \".\" is the decimal point. A file of\n"
    "fewer than 2 symbols has no grammar: its K and seconds are empty (and --report\n"
    "writes no section for it).\n"
    "With --window: the header line\n"
    "  name  start  end  K  K_per_symbol\n"
    "and one row per window, start and end counted from 1 and both included; only\n"
    "whole windows are measured, each read as a sequence of its own.\n"
    "With --json: {\"sequences\": [...]}, one object per row of the table (name,\n"
    "length, alphabet, K or null, seconds, path), with its \"windows\" (start, end,\n"
    "K, K_per_symbol) under --window.\n"
    "\n"
    "Exit status: 0 every file was read; 1 a file could not be read (it is named on\n"
    "standard error and gets no row, the other files are still processed); 2 usage\n"
    "error.\n";

int usageError(const std::string &message) {
  std::fprintf(stderr, "quorvant-cli complexity: %s\nRun \"quorvant-cli complexity --help\" for the options.\n",
               message.c_str());
  return ExitUsage;
}

void writeOut(const std::string &text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Messages of the sequence loader go to standard error as usual; any message
// means the file was not read completely.
class TLoadWatch : public TConsoleUserInterface {
public:
  TLoadWatch() { SetUI(this); }
  ~TLoadWatch() override { SetUI(nullptr); }
  void ShowMessage(const std::string &text) override {
    Failed = true;
    TConsoleUserInterface::ShowMessage(text);
  }
  void ShowError(const std::string &text) override {
    Failed = true;
    TConsoleUserInterface::ShowError(text);
  }
  bool Failed = false;
};

// Appends one file to the sequence; false, with a message on standard error,
// when it could not be read whole.
bool addFile(TSequence &sequence, const std::string &fileName) {
  std::error_code error;
  if (std::filesystem::is_directory(fileName, error)) {
    std::fprintf(stderr, "quorvant-cli complexity: %s is a folder, not a sequence file\n", fileName.c_str());
    return false;
  }
  TLoadWatch watch;
  return sequence.AddFile(fileName) && !watch.Failed;
}

// One sequence to measure: a file, or one FASTA record of a file.
struct TRecInput {
  std::string Name;
  std::string Path;
  bool Record;
  std::string Text;  // a record's letters
};

} // namespace

int RunComplexity(const std::vector<std::string> &args) {
  TCliArgs options;
  options.Option("engine").Option("charset").Option("corpus").Flag("report").Flag("steps").Flag("rule-frequency").Flag("help");
  options.Option("window").Option("step").Flag("json").Flag("split-records");
  options.Alias("-h", "help");
  ProjectInputOptions(options);
  std::string error;
  if (!options.Parse(args, error))
    return usageError(error);
  if (options.Has("help")) {
    std::fputs(Usage.c_str(), stdout);
    return ExitOk;
  }

  TCharacterSet charset;
  if (!CharsetOption(options, charset, error))
    return usageError(error);
  const std::string engine = options.Value("engine", "fast");
  if (engine != "fast" && engine != "reference")
    return usageError("unknown engine \"" + engine + "\" (fast or reference)");
  const bool report = options.Has("report");
  if (!report && (options.Has("steps") || options.Has("rule-frequency")))
    return usageError("--steps and --rule-frequency belong to --report");
  std::vector<std::string> files;
  if (const int failed = ProjectInputFiles("complexity", options, files))
    return failed;
  if (files.empty())
    return usageError("no sequence file given");
  const bool json = options.Has("json");
  const bool profile = options.Has("window");
  std::int64_t window = 0, step = 0;
  if (profile) {
    if (!TryStrToInt(options.Value("window"), window) || window < 2 || window > 0xFFFFFFFFLL)
      return usageError("--window must be a whole number of at least 2");
    step = window;
    if (options.Has("step") && (!TryStrToInt(options.Value("step"), step) || step < 1 || step > 0xFFFFFFFFLL))
      return usageError("--step must be a whole number of at least 1");
    if (!options.Values("corpus").empty())
      return usageError("--window measures each sequence alone, without --corpus");
  } else if (options.Has("step")) {
    return usageError("--step belongs to --window");
  }
  if (report && (json || profile))
    return usageError("--report writes the text report, not with --json or --window");

  TSequence sequence;
  sequence.SetExcluded(ExcludedBytes(charset));

  // The corpus goes in front of every file; without all of it the figures
  // would be wrong, so an unreadable corpus stops the command.
  const std::vector<std::string> &corpusFiles = options.Values("corpus");
  std::string corpusText;
  for (const std::string &name : corpusFiles)
    if (!addFile(sequence, name))
      return ExitInputError;
  corpusText = sequence.GetText();

  TComplexityReportOptions reportOptions;
  reportOptions.DecimalSeparator = ".";
  reportOptions.RuleFrequency = options.Has("rule-frequency");
  reportOptions.StepByStep = options.Has("steps");
  reportOptions.CorpusMode = !corpusFiles.empty();
  reportOptions.CorpusHeader = CorpusHeaderText(corpusFiles);

  // The sequences to measure: the files, or every FASTA record of them.
  std::vector<TRecInput> inputs;
  int status = ExitOk;
  const TByteSet excluded = ExcludedBytes(charset);
  for (const std::string &fileName : files) {
    if (!options.Has("split-records")) {
      inputs.push_back({FileNameOnly(fileName), fileName, false, {}});
      continue;
    }
    std::vector<std::pair<std::string, std::string>> records;
    if (!ReadRecordTexts("complexity", fileName, excluded, records)) {
      status = ExitInputError;
      continue;
    }
    for (auto &[name, text] : records)
      inputs.push_back({name, fileName, true, std::move(text)});
  }

  TJsonWriter document;
  document.BeginObject().Key("sequences").BeginArray();
  if (!report && !json)
    writeOut(profile ? "name\tstart\tend\tK\tK_per_symbol\n" : "name\tlength\talphabet\tK\tseconds\tpath\n");
  for (const TRecInput &input : inputs) {
    const std::string &fileName = input.Path;
    sequence.LoadFromString(input.Record ? corpusText + input.Text : corpusText);
    if (!input.Record && !addFile(sequence, fileName)) {
      status = ExitInputError;
      continue;
    }
    if (profile) {
      std::vector<TRecProfileWindow> windows;
      ComplexityProfile(sequence, static_cast<std::uint32_t>(window), static_cast<std::uint32_t>(step), windows);
      if (windows.empty())
        std::fprintf(stderr, "quorvant-cli complexity: %s is shorter than one window\n", input.Name.c_str());
      if (json) {
        document.BeginObject().Field("name", input.Name).Field("length", sequence.Count);
        document.Field("alphabet", static_cast<unsigned>(sequence.AlphabetSize)).Field("path", fileName);
        document.Key("windows").BeginArray();
        for (const TRecProfileWindow &w : windows)
          document.BeginObject().Field("start", w.Start).Field("end", w.End)
              .Field("K", static_cast<std::int64_t>(w.K)).Field("K_per_symbol", w.KPerSymbol).EndObject();
        document.EndArray().EndObject();
      } else {
        std::string rows;
        for (const TRecProfileWindow &w : windows)
          rows += input.Name + "\t" + std::to_string(w.Start) + "\t" + std::to_string(w.End) + "\t" +
                  std::to_string(w.K) + "\t" + FloatToStrC(w.KPerSymbol) + "\n";
        writeOut(rows);
      }
      std::fflush(stdout);
      continue;
    }
    // Only the reference engine writes the step-by-step text.
    TGrammar reference;
    TFastGrammar fast;
    const bool useReference = engine == "reference" || reportOptions.StepByStep;
    const TGrammarResults &grammar = useReference ? static_cast<const TGrammarResults &>(reference) : fast;
    reference.SetStepByStep(reportOptions.StepByStep);
    const bool ran = useReference ? reference.Run(sequence) : fast.Run(sequence);
    if (report) {
      if (ran)
        writeOut(ComplexityReportSection(grammar, sequence, fileName, reportOptions));
      else
        std::fprintf(stderr, "quorvant-cli complexity: %s has fewer than 2 symbols, no grammar\n",
                     fileName.c_str());
    } else if (json) {
      document.BeginObject().Field("name", input.Name).Field("length", sequence.Count);
      document.Field("alphabet", static_cast<unsigned>(sequence.AlphabetSize)).Key("K");
      if (ran)
        document.Integer(static_cast<std::int64_t>(grammar.GetK())).Field("seconds", grammar.Seconds());
      else
        document.Null().Key("seconds").Null();
      document.Field("path", fileName).EndObject();
    } else {
      writeOut(input.Name + "\t" + std::to_string(sequence.Count) + "\t" +
               std::to_string(sequence.AlphabetSize) + "\t" + (ran ? std::to_string(grammar.GetK()) : "") +
               "\t" + (ran ? FloatToStrC(grammar.Seconds()) : "") + "\t" + fileName + "\n");
    }
    std::fflush(stdout);
  }
  if (json)
    writeOut(document.EndArray().EndObject().Text());
  if (std::ferror(stdout)) {
    std::fprintf(stderr, "quorvant-cli complexity: cannot write to standard output\n");
    return ExitInputError;
  }
  return status;
}
