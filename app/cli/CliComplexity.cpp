// SPDX-License-Identifier: MIT
#include "cli/CliAnalysisInput.h"
#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliGui.h"
#include "cli/CliPictures.h"
#include "cli/CliProgress.h"
#include "cli/CliProjectInput.h"

#include "analysis/ProfilePlot.h"

#include "core/Globals.h"
#include "core/Sequences.h"
#include "core/UserInterface.h"
#include "grammar/ComplexityProfile.h"
#include "grammar/ComplexityReport.h"
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Measures the grammatical complexity of each input and gives it as a table, a JSON document, a
// report or a profile of windows. RunComplexity checks how the options fit together before it
// reads the corpus, collects the inputs, then takes them one at a time: load into the shared
// `sequence`, compress or profile, add the result to the output. An input that cannot be loaded
// only changes `status`, which is returned at the end. The help text is joined during static
// initialisation, so the help pointers from other translation units must be constants already set
// by then.
const std::string Usage =
    std::string("Usage: quorvant-cli complexity [OPTIONS] [--] [FILE...]\n"
                "\n"
                "Compresses each sequence file into a grammar and writes its grammatical\n"
                "complexity K. Every byte of a file that the character set does not exclude\n"
                "is one symbol.\n"
                "\n"
                "Options:\n") +
    CharsetHelp + ReadingHelp + NamesHelp + ProjectHelp +
    "  --engine ENGINE     fast (the default) or reference, the straightforward\n"
    "                      engine, to cross-check a result: both give the same\n"
    "                      grammar and K; --steps always uses the reference engine\n"
    "  --split-records     read each file as FASTA records and measure every record\n"
    "                      as a sequence of its own (named by its header line)\n"
    "  --window W          a complexity profile: K of every window of W symbols\n"
    "                      (at least 2) along each sequence\n"
    "  --step S            with --window: a window starts every S symbols (default W)\n"
    "  --plot FILE         with --window and one sequence: also draw the profile\n"
    "                      into FILE, SVG when the name ends in .svg, PNG for .png,\n"
    "                      otherwise BMP; - writes the picture to standard output\n"
    "                      instead of the table, and needs --image-format\n"
    "  --image-format F    png, bmp or svg, whatever the name's ending\n"
    "  --json              write one JSON document with the same figures\n"
    "  --corpus FILE       put FILE in front of each sequence; repeat the option to\n"
    "                      join several corpus files in the order given\n"
    "  --report            write the full report of each file (program title, date,\n"
    "                      sequence, length, alphabet, K, time, grammar sequence and\n"
    "                      rules) with CR LF line ends instead of the table\n"
    "  --rule-frequency    with --report: the rules with their frequencies and the\n"
    "                      terminal text each one expands to\n"
    "  --steps             with --report: add the step-by-step text of the\n"
    "                      compression (slow for sequences longer than a few\n"
    "                      thousand symbols)\n" +
    TCliProgress::Help() +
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
    "A file \"-\" is standard input. Names and paths in the table are written with\n"
    "backslash, TAB, CR, LF and other control bytes escaped (\\\\, \\t, \\r, \\n,\n"
    "\\xHH).\n"
    "\n"
    "Exit status: 0 every file was read; 1 a file could not be read (it is named on\n"
    "standard error and gets no row, the other files are still processed) or the\n"
    "output could not be written; 2 usage error.\n";

// Fixes the command name and returns ExitUsage, so a check can tell its message and leave in one
// statement.
int usageError(const std::string &message) { return CliUsageError("complexity", message); }

// The profile as the Complexity Profile command draws it, to a file or to
// standard output ("-").
bool writePlot(const std::string &name, const std::string &fileName, const std::string &imageFormat,
               const std::vector<TRecProfileWindow> &windows, std::int64_t window, std::int64_t step) {
  // Qt needs a living application object to draw text, so this local must stay in scope until the
  // picture's bytes exist.
  const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
  const std::string title = "Complexity Profile of " + name;
  const std::string subtitle = "window " + std::to_string(window) + ", step " + std::to_string(step);
  const std::string format = PictureFormat(fileName, imageFormat);
  std::string bytes;
  bool drawn = true;
  // SVG is text already and is taken as it comes; the other formats are drawn as an image and then
  // encoded, a step that reports its failure through `drawn`.
  if (format == "svg")
    bytes = ComplexityProfileSvg(windows, title, subtitle, 640, 360, ".").toStdString();
  else
    drawn = ImageBytes(DrawComplexityProfile(windows, title, subtitle, 640, 360, "."), format, bytes);
  // The SVG branch leaves `drawn` true, so there an empty result is the only sign of failure.
  // Either way WriteOutput is not reached.
  if (!drawn || bytes.empty()) {
    CliFail("complexity", "ERROR saving image to " + fileName);
    return false;
  }
  return WriteOutput("complexity", fileName, bytes, "ERROR saving image to " + fileName);
}

} // namespace

// An unreadable corpus, or a plot file that is also an input, ends the command at once; a single
// unreadable input does not, and the rest are still measured.
int RunComplexity(const std::vector<std::string> &args) {
  TCliArgs options;
  DeclareReadingOptions(options, true);
  ProjectInputOptions(options);
  options.Option("engine").Option("corpus").Flag("report").Flag("steps").Flag("rule-frequency").Flag("help");
  options.Option("window").Option("step").Flag("json").Option("plot").Option("image-format");
  TCliProgress::Declare(options);
  options.Alias("-h", "help");
  std::string error;
  if (!options.Parse(args, error))
    return usageError(error);
  // Help is answered only after a successful Parse, so --help beside an unknown option is a usage
  // error, while --help without any file works.
  if (options.Has("help")) {
    WriteOut(Usage);
    return ExitOk;
  }

  TRecSequenceReading reading;
  TInputNames names;
  if (!ReadingOptions(options, reading, error) || !NamesOption(options, names, error))
    return usageError(error);
  const std::string engine = options.Value("engine", "fast");
  if (engine != "fast" && engine != "reference")
    return usageError("unknown engine \"" + engine + "\" (fast or reference)");
  const bool report = options.Has("report");
  if (!report && (options.Has("steps") || options.Has("rule-frequency")))
    return usageError("--steps and --rule-frequency belong to --report");
  std::vector<std::string> files;
  // A result other than 0 is already an exit status and is returned unchanged.
  if (const int failed = ProjectInputFiles("complexity", options, files))
    return failed;
  if (files.empty())
    return usageError("no sequence file given");
  const bool json = options.Has("json");
  const bool profile = options.Has("window");
  std::int64_t window = 0, step = 0;
  if (profile) {
    // The upper bound matters because the value is cast to 32 bits for ComplexityProfile:
    // 4294967296 would arrive there as 0.
    if (!TryStrToInt(options.Value("window"), window) || window < 2 || window > 0xFFFFFFFFLL)
      return usageError("--window must be a whole number of at least 2");
    // Without --step the windows adjoin. In 10 symbols, a window of 4 gives 1-4 and 5-8, and the
    // last two symbols are not measured; with step 2 it gives 1-4, 3-6, 5-8 and 7-10.
    step = window;
    if (options.Has("step") && (!TryStrToInt(options.Value("step"), step) || step < 1 || step > 0xFFFFFFFFLL))
      return usageError("--step must be a whole number of at least 1");
    // This keeps the corpus text empty in a profile, so that start and end count from the input's
    // own first symbol.
    if (!options.Values("corpus").empty())
      return usageError("--window measures each sequence alone, without --corpus");
  } else if (options.Has("step")) {
    return usageError("--step belongs to --window");
  }
  if (report && (json || profile))
    return usageError("--report writes the text report, not with --json or --window");
  const std::string plotName = options.Value("plot");
  const std::string imageFormat = options.Value("image-format");
  if (options.Has("plot") && !profile)
    return usageError("--plot draws the profile of --window");
  // Has is tested rather than the text, so an empty "--image-format=" is refused here. From here
  // on an empty `imageFormat` means the option is absent.
  if (options.Has("image-format") && imageFormat != "png" && imageFormat != "bmp" && imageFormat != "svg")
    return usageError("--image-format takes png, bmp or svg");
  if (options.Has("image-format") && !options.Has("plot"))
    return usageError("--image-format belongs to --plot");
  // "-" has no ending from which the picture format could be taken.
  if (plotName == "-" && imageFormat.empty())
    return usageError(
        "--plot - writes to standard output: say which picture with --image-format png, bmp or svg");
  if (plotName == "-" && json)
    return usageError("--plot - writes the picture to standard output, not the JSON document");

  const std::vector<std::string> &corpusFiles = options.Values("corpus");
  std::vector<std::string> allInputs = files;
  allInputs.insert(allInputs.end(), corpusFiles.begin(), corpusFiles.end());
  // Files and corpus files are counted together, so "--corpus - -" is refused too: the second read
  // would find the stream already used up.
  if (std::count(allInputs.begin(), allInputs.end(), "-") > 1)
    return usageError("standard input (-) can be read only once");
  // Corpus files count as inputs here as well. The check has to come before the loop, where the
  // plot is written.
  if (options.Has("plot") && !OutputIsNotInput("complexity", plotName, allInputs))
    return ExitInputError;
  // One object serves all inputs. The fast engine may move its contents away, so each round must
  // fill it again through LoadInputSequence before use.
  TSequence sequence;

  // The corpus goes in front of every file; without all of it the figures
  // would be wrong, so an unreadable corpus stops the command.
  std::string corpusText;
  if (!ReadCorpus("complexity", corpusFiles, reading, corpusText))
    return ExitInputError;

  // Filled once and used for every section; StepByStep also decides below which engine runs.
  TComplexityReportOptions reportOptions;
  reportOptions.DecimalSeparator = ".";
  reportOptions.RuleFrequency = options.Has("rule-frequency");
  reportOptions.StepByStep = options.Has("steps");
  reportOptions.CorpusMode = !corpusFiles.empty();
  reportOptions.CorpusHeader = CorpusHeaderText(corpusFiles);

  // The sequences to measure: the files, or every FASTA record of them.
  std::vector<TRecCliInput> inputs;
  // Two results are kept apart: the return value is false for inputs with the same name, which
  // stops the command, while `failed` marks files left out, which only sets the exit status.
  bool failed = false;
  if (!CollectInputs("complexity", files, reading, names, inputs, failed))
    return ExitUsage;
  int status = failed ? ExitInputError : ExitOk;
  // Known only now, since --split-records can turn one file into many inputs: a file of three
  // records is refused with the count 3. No input at all is refused too.
  if (options.Has("plot") && inputs.size() != 1)
    return usageError("--plot draws the profile of one sequence; " + std::to_string(inputs.size()) +
                      " are given");
  const bool plotOnly = plotName == "-";

  TJsonWriter document;
  // The document grows in memory while the loop runs and is written after it, and only under
  // --json; in the other modes it stays unused.
  document.BeginObject().Key("sequences").BeginArray();
  // Written before any input is loaded, so the table has its header line even when no row follows.
  // With the picture on standard output a header would corrupt it.
  if (!report && !json && !plotOnly)
    WriteOut(profile ? "name\tstart\tend\tK\tK_per_symbol\n" : "name\tlength\talphabet\tK\tseconds\tpath\n");
  TCliProgress progress("complexity", options);
  for (std::size_t item = 0; item < inputs.size(); ++item) {
    TRecCliInput &input = inputs[item];
    const std::string &fileName = input.Path;
    progress.Item(input.Name, static_cast<std::int64_t>(item), static_cast<std::int64_t>(inputs.size()));
    // The reason has already been told by LoadInputSequence, so only the status is set. The input
    // gets no row and no JSON object.
    if (!LoadInputSequence("complexity", reading, input, corpusText, sequence)) {
      status = ExitInputError;
      continue;
    }
    if (profile) {
      std::vector<TRecProfileWindow> windows;
      ComplexityProfile(sequence, static_cast<std::uint32_t>(window), static_cast<std::uint32_t>(step),
                        windows, &progress);
      for (const TRecProfileWindow &w : windows)
        if (w.Failure)
          CliFail("complexity", w.Failure->Message);
      // Runs at most once, because --plot was refused above unless there is exactly one input. A
      // failed plot does not hold back the rows.
      if (options.Has("plot") && !writePlot(input.Name, plotName, imageFormat, windows, window, step))
        status = ExitInputError;
      // Standard output belongs to the picture here, so no rows may follow it.
      if (plotOnly)
        continue;
      // Only a message: the exit status stays as it is, the table gets no row, and the JSON object
      // is still written with an empty "windows" array.
      if (windows.empty())
        CliFail("complexity", input.Name + " is shorter than one window");
      if (json) {
        document.BeginObject().NameField("name", input.Name).Field("length", sequence.Count);
        document.Field("alphabet", static_cast<unsigned>(sequence.AlphabetSize)).NameField("path", fileName);
        document.Key("windows").BeginArray();
        for (const TRecProfileWindow &w : windows)
          document.BeginObject()
              .Field("start", w.Start)
              .Field("end", w.End)
              .Field("K", static_cast<std::int64_t>(w.K))
              .Field("K_per_symbol", w.KPerSymbol)
              .EndObject();
        document.EndArray().EndObject();
      } else {
        // The rows of one sequence are gathered and written in one call, since a small step can
        // give nearly as many rows as there are symbols.
        std::string rows;
        for (const TRecProfileWindow &w : windows)
          rows += TsvField(input.Name) + "\t" + std::to_string(w.Start) + "\t" + std::to_string(w.End) +
                  "\t" + std::to_string(w.K) + "\t" + FloatToStrC(w.KPerSymbol) + "\n";
        WriteOut(rows);
      }
      // A profile is complete at this point; the engines below would compress the whole sequence,
      // which is not asked for.
      continue;
    }
    // Only the reference engine writes the step-by-step text.
    TGrammar reference;
    // Both engines are made anew for each input, so nothing carries over from the one before, and
    // just one of them is run.
    TFastGrammar fast;
    // The line's percentage moves within the run of one long sequence too.
    reference.SetProgress(&progress);
    fast.SetProgress(&progress);
    // --steps overrides an explicit "--engine fast". It cannot be set without --report, which was
    // checked above.
    const bool useReference = engine == "reference" || reportOptions.StepByStep;
    // The cast gives both arms a common base type, without which the conditional would not
    // compile. The result is a reference, not a copy, so it shows the figures of the run that
    // follows.
    const TGrammarResults &grammar = useReference ? static_cast<const TGrammarResults &>(reference) : fast;
    // Must be set before Run, which produces the text.
    reference.SetStepByStep(reportOptions.StepByStep);
    // Only the length and the alphabet are needed after the run: the fast
    // engine takes the symbols, so they do not add to its peak memory.
    const bool ran = useReference ? reference.Run(sequence) : fast.Run(std::move(sequence));
    // Asked of the engine that ran, and apart from `ran`: an input too short for a grammar also
    // makes `ran` false.
    if (const TOutcome &failed = useReference ? reference.Failure : fast.Failure)
      CliFail("complexity", failed->Message);
    if (report) {
      if (ran)
        WriteOut(ComplexityReportSection(grammar, sequence, fileName, reportOptions));
      else
        CliFail("complexity", fileName + " has fewer than 2 symbols, no grammar");
    } else if (json) {
      document.BeginObject().NameField("name", input.Name).Field("length", sequence.Count);
      document.Field("alphabet", static_cast<unsigned>(sequence.AlphabetSize)).Key("K");
      // K and seconds stay in the object as null when there is no grammar, so every object has the
      // same keys.
      if (ran)
        document.Integer(static_cast<std::int64_t>(grammar.GetK())).Field("seconds", grammar.Seconds());
      else
        document.Null().Key("seconds").Null();
      document.NameField("path", fileName).EndObject();
    } else {
      // Without a grammar the K and seconds fields are empty but their TABs remain: a file "a" of
      // one symbol gives "a", 1, 1, two empty fields and the path, still six columns.
      WriteOut(TsvField(input.Name) + "\t" + std::to_string(sequence.Count) + "\t" +
               std::to_string(sequence.AlphabetSize) + "\t" + (ran ? std::to_string(grammar.GetK()) : "") +
               "\t" + (ran ? FloatToStrC(grammar.Seconds()) : "") + "\t" + TsvField(fileName) + "\n");
    }
    // Rows appear as they are measured, for a reader at the pipe's end.
    FlushOut();
  }
  progress.Finish();
  // Closes the array and the object opened before the loop. When every input failed to load, the
  // result is still a whole document with an empty "sequences" array.
  if (json)
    WriteOut(document.EndArray().EndObject().Text());
  // The status goes through this call so that a failed last write can still change it.
  return FinishStandardOutput("complexity", status);
}
