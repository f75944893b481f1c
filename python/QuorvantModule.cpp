// SPDX-License-Identifier: MIT
// The Python module: plain functions over the computation libraries, numpy
// arrays in and out. Long work runs without the interpreter lock and stops
// through TPyProgress when Ctrl+C is pressed.

#include "PyGrammar.h"
#include "PyInput.h"
#include "PyProgress.h"
#include "PyUserInterface.h"

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/DistanceRuns.h"
#include "analysis/RunPool.h"
#include "analysis/SurrogateStatistics.h"
#include "analysis/SymbolStatistics.h"
#include "core/Shuffle.h"
#include "core/FastaRecords.h"
#include "core/Globals.h"
#include "core/Random.h"
#include "generate/GenerateSettings.h"
#include "generate/SequenceGenerator.h"
#include "grammar/ComplexityProfile.h"
#include "grammar/ComplexityReport.h"
#include "matrix/Newick.h"
#include "matrix/PhyloTree.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <set>

namespace py = pybind11;

namespace {

// Reads the data behind the filtered corpus text as one sequence, runs the chosen engine on it and
// hands the grammar to the result. File name, values, alphabet and length are copied into the
// result before the run, because the fast engine is given the sequence by move.
std::shared_ptr<TPyGrammar> complexity(py::handle data, const std::string &charset, const std::string &engine,
                                       py::handle corpus, const std::string &name) {
  const TByteSet excluded = CharsetArgument(charset);
  // Checked before a file is read; from here on whatever is not "fast" is "reference", which the
  // branch below relies on.
  if (engine != "fast" && engine != "reference")
    throw py::value_error("engine: unknown engine \"" + engine + "\" (fast or reference)");
  auto result = std::make_shared<TPyGrammar>();
  result->CorpusFiles = CorpusArgument(corpus);
  std::string corpusText;
  // The files are joined in the order given with nothing between them.
  for (const std::string &file : result->CorpusFiles)
    corpusText += FilteredFile(file, excluded);
  TRecPyInput input;
  ReadInput(data, excluded, corpusText, "data", input);
  result->FileName = input.FileName.empty() ? name : input.FileName;
  result->Integers = input.Integers;
  result->Values = input.Values;
  result->Alphabet.assign(input.Sequence.Alphabet.begin(), input.Sequence.Alphabet.end());
  result->Length = input.Sequence.Count;
  // The sequence already holds the corpus prefix, so one byte of data behind a corpus of one byte
  // counts as 2 and passes.
  if (input.Sequence.Count < 2)
    throw py::value_error("data: fewer than 2 symbols, no grammar");
  result->DateText = DateTimeToStr(std::time(nullptr));
  bool ran = false;
  // With None for a callback this object only looks for signals. It has to be built here, while
  // the interpreter lock is still held, because it takes a Python object.
  TPyProgress progress((py::none()));
  {
    py::gil_scoped_release release;
    // Drops what an earlier call left on this thread, so that ThrowMessages below speaks of this
    // run alone.
    TPyUserInterface::TakeMessages();
    if (engine == "fast") {
      // The engine runs on a worker; this thread looks for Ctrl+C while it
      // waits and stops the run through a flag.
      auto grammar = std::make_unique<TFastGrammar>();
      std::atomic<bool> stop{false};
      // The engine is given the address of the flag, so the flag has to live until pool.Run has
      // returned. It is atomic because this thread sets it while the worker is running.
      grammar->SetStop(&stop);
      TRunPool pool(1);
      TRunPool::THooks hooks;
      hooks.Work = [&](std::size_t, int) {
        // Runs on the worker; ran is read on the calling thread only after pool.Run has returned.
        // The move gives the sequence away, so its count and alphabet must not be read from input
        // after this point.
        ran = grammar->Run(std::move(input.Sequence));
        ShowFailure(grammar->Failure);
      };
      hooks.Finished = [](std::size_t) { return true; };
      // Idle has to be called on the thread that built progress: on another thread KeepRunning
      // does not poll, and Ctrl+C would go unseen.
      hooks.Idle = [&] {
        if (!progress.KeepRunning())
          stop = true;
      };
      pool.Run(1, hooks);
      if (ran)
        result->Grammar.Take(*grammar, TerminalNames(input));
    } else {
      // This engine runs on the calling thread, is given no stop flag and does not poll progress,
      // so a Ctrl+C takes effect only after the run.
      auto grammar = std::make_unique<TGrammar>();
      ran = grammar->Run(input.Sequence);
      ShowFailure(grammar->Failure);
      if (ran)
        result->Grammar.Take(*grammar, TerminalNames(input));
    }
  }
  // This has to come before the test of ran: a run stopped by Ctrl+C may also leave ran false, and
  // the user would then get a ValueError in place of the KeyboardInterrupt.
  progress.Rethrow();
  if (!ran)
    ThrowMessages("data: the engine found no grammar");
  return result;
}

// Checks the window and step, lets ComplexityProfile fill one record for each window without the
// interpreter lock, and then copies the records field by field into a numpy structured array.
py::object profile(py::handle data, std::int64_t window, py::object step, const std::string &charset,
                   py::object callback) {
  const TByteSet excluded = CharsetArgument(charset);
  // The upper bound is the largest 32-bit number, because the value is cast to uint32 for the
  // computation: 4294967296 would become 0 there.
  if (window < 2 || window > 0xFFFFFFFFLL)
    throw py::value_error("window: a whole number of at least 2 is needed");
  // Without a step the windows lie end to end: a window of 100 starts at symbols 1, 101, 201 and
  // so on. The step has the same upper bound as the window, for the same cast.
  const std::int64_t stepValue = step.is_none() ? window : step.cast<std::int64_t>();
  if (stepValue < 1 || stepValue > 0xFFFFFFFFLL)
    throw py::value_error("step: a whole number of at least 1 is needed");
  TRecPyInput input;
  ReadInput(data, excluded, "", "data", input);
  std::vector<TRecProfileWindow> windows;
  TPyProgress progress(callback);
  {
    py::gil_scoped_release release;
    TPyUserInterface::TakeMessages();
    ComplexityProfile(input.Sequence, static_cast<std::uint32_t>(window),
                      static_cast<std::uint32_t>(stepValue), windows, &progress);
    for (const TRecProfileWindow &w : windows)
      ShowFailure(w.Failure);
  }
  progress.Rethrow();
  py::module_ np = py::module_::import("numpy");
  // The field types match the element types of the four vectors below (uint32, uint64 and double),
  // so the assignments copy without changing a value. A new type has to be changed in both places.
  py::list fields;
  fields.append(py::make_tuple("start", "u4"));
  fields.append(py::make_tuple("end", "u4"));
  fields.append(py::make_tuple("K", "u8"));
  fields.append(py::make_tuple("K_per_symbol", "f8"));
  // With no windows this is an array of length 0 that still has its four fields, so callers can
  // use the field names in either case.
  py::object array = np.attr("zeros")(windows.size(), np.attr("dtype")(fields));
  // numpy assigns a structured array by field name, a whole column at a time, so the records are
  // split into one vector for each field.
  std::vector<std::uint32_t> starts, ends;
  std::vector<std::uint64_t> ks;
  std::vector<double> perSymbol;
  for (const TRecProfileWindow &w : windows) {
    starts.push_back(w.Start);
    ends.push_back(w.End);
    ks.push_back(w.K);
    perSymbol.push_back(w.KPerSymbol);
  }
  array["start"] = ToArray(starts);
  array["end"] = ToArray(ends);
  array["K"] = ToArray(ks);
  array["K_per_symbol"] = ToArray(perSymbol);
  return array;
}

// Names for the rows of a distance matrix: the given ones, else the file
// names without folder, else "1", "2", ...; duplicates are refused.
std::vector<std::string> rowNames(py::handle names, const std::vector<TRecPyInput> &inputs) {
  std::vector<std::string> result;
  if (!names.is_none()) {
    for (py::handle name : IterableArgument(names, "names")) {
      if (!py::isinstance<py::str>(name))
        throw py::type_error("names: str names are needed");
      result.push_back(name.cast<std::string>());
    }
    if (result.size() != inputs.size())
      throw py::value_error("names: " + std::to_string(result.size()) + " names for " +
                            std::to_string(inputs.size()) + " sequences");
  } else {
    // The number is the position in the whole list, not a count of the unnamed ones: a text, the
    // file a.txt and another text give "1", "a.txt" and "3".
    for (std::size_t i = 0; i < inputs.size(); ++i)
      result.push_back(inputs[i].FileName.empty() ? std::to_string(i + 1) : FileNameOnly(inputs[i].FileName));
  }
  std::set<std::string> seen;
  // Two files of the same name in different folders, such as x/a.txt and y/a.txt, both come out as
  // a.txt and are refused here. The hint to give names is added only when none were given.
  for (const std::string &name : result)
    if (!seen.insert(name).second)
      throw py::value_error("names: \"" + name + "\" names two sequences" +
                            (names.is_none() ? " (give names=)" : ""));
  return result;
}

// Only checks the range and returns the number unchanged, so 0 goes on to the computation as 0.
// The callers use it for the exception and ignore the result.
int threadsArgument(int threads) {
  if (threads < 0 || threads > 4096)
    throw py::value_error("threads: 0 (every core) or a number from 1 to 4096 is needed");
  return threads;
}

// Turns each sequence into a text of bytes, lets TDistanceRuns compress the texts and
// TAlgorithmicDistance derive the matrices from those runs. Python objects are read before the
// interpreter lock is given up and built after it is back; in between only progress touches
// Python, and it takes the lock itself. The result is the tuple (D, d, s, names, single K values).
py::tuple distance(py::handle sequences, py::handle names, const std::string &charset, py::handle corpus,
                   int threads, py::object callback) {
  const TByteSet excluded = CharsetArgument(charset);
  threadsArgument(threads);
  // These types can be iterated too: in Python "ACGT" yields four strings of one letter, which
  // would pass for four sequences.
  if (py::isinstance<py::str>(sequences) || py::isinstance<py::bytes>(sequences) || IsArray(sequences))
    throw py::type_error("sequences: a list of sequences is needed");
  std::string corpusText;
  for (const std::string &file : CorpusArgument(corpus))
    corpusText += FilteredFile(file, excluded);
  std::vector<TRecPyInput> inputs;
  for (py::handle item : IterableArgument(sequences, "sequences")) {
    inputs.emplace_back();
    ReadInput(item, excluded, "", "sequences", inputs.back());
    // Each item is compared with the first one, so the first decides the kind for the whole list
    // and passes against itself.
    if (inputs.back().Integers != inputs.front().Integers)
      throw py::type_error("sequences: integer arrays and texts do not mix");
    // The bytes of an integer array are codes given out in order of appearance, so corpus bytes
    // beside them would stand for unrelated symbols. Corpus files that leave no text after
    // filtering are let through.
    if (inputs.back().Integers && !corpusText.empty())
      throw py::value_error("corpus: integer arrays are measured without a corpus");
  }
  const std::vector<std::string> rows = rowNames(names, inputs);
  // Shared by the whole loop: for [7, 9] and [9, 4] the value 9 has to be the same byte in both
  // texts, and the three different values count together towards the limit of 256.
  std::unordered_map<std::int64_t, std::uint8_t> codes;
  std::vector<std::string> texts;
  for (TRecPyInput &input : inputs) {
    texts.push_back(ByteSymbols(input, codes, "sequences") + corpusText);
    // The bytes have been copied into texts, so the sequence is released at once and long inputs
    // are not held twice during the runs.
    input.Sequence = TSequence();
  }
  TDistanceRuns runs;
  runs.SetTexts(std::move(texts));
  TAlgorithmicDistance result;
  result.Prepare(rows, TRecAnalysisTexts());
  TPyProgress progress(callback);
  bool complete = false;
  {
    py::gil_scoped_release release;
    TPyUserInterface::TakeMessages();
    // Tells the callback 0 of all runs before the work starts. The total comes from result.Count,
    // so Prepare has to be called before this.
    progress.Position(0, TAlgorithmicDistance::RunCount(result.Count));
    complete = runs.Compute(threads, nullptr, progress, rows);
  }
  progress.Rethrow();
  if (!complete)
    ThrowMessages("sequences: the distance was not computed");
  // Distance, RelativeDistance, Similarity and SingleK are read from the result below, so the runs
  // have to be in place first.
  result.SetRuns(runs.Runs);
  const auto n = static_cast<py::ssize_t>(result.Count);
  py::array_t<std::int64_t> D({n, n});
  py::array_t<double> d({n, n}), s({n, n});
  auto outD = D.mutable_unchecked<2>();
  auto outd = d.mutable_unchecked<2>();
  auto outs = s.mutable_unchecked<2>();
  // Both triangles and the diagonal are written, because pybind11 does not clear the memory of a
  // new array: a cell left out would hold whatever was there.
  for (std::int32_t i = 0; i < result.Count; ++i)
    for (std::int32_t j = 0; j < result.Count; ++j) {
      outD(i, j) = result.Distance(i, j);
      outd(i, j) = result.RelativeDistance(i, j);
      outs(i, j) = result.Similarity(i, j);
    }
  return py::make_tuple(D, d, s, rows, ToArray(result.SingleK));
}

// Picks the method, converts and checks the matrix, then builds the tree from plain C++ data and
// returns it as Newick text. Every check comes before BuildTree, which gets one name for each row
// and finite distances only.
std::string tree(py::handle matrix, py::handle names, const std::string &method) {
  TPhyloTree phylo;
  if (method == "upgma")
    phylo.Method = TTreeMethod::UPGMA;
  else if (method == "wpgma")
    phylo.Method = TTreeMethod::WPGMA;
  else if (method == "nj")
    phylo.Method = TTreeMethod::NeighborJoining;
  else
    throw py::value_error("method: unknown method \"" + method + "\" (upgma, wpgma or nj)");
  py::array_t<double, py::array::forcecast> square;
  // forcecast lets nested lists and integer matrices become doubles. When that fails, ensure
  // clears the Python error and returns an empty object, so square has to be tested before its
  // shape is asked for; a ragged list thus ends in the ValueError below.
  try {
    square = py::array_t<double, py::array::forcecast>::ensure(matrix);
  } catch (py::error_already_set &) {
  }
  if (!square || square.ndim() != 2 || square.shape(0) != square.shape(1))
    throw py::value_error("matrix: a square matrix of numbers is needed");
  std::vector<std::string> taxa;
  // Unlike rowNames this takes objects of other types through str(), so the taxa 1 and 2 become
  // "1" and "2".
  for (py::handle name : IterableArgument(names, "names"))
    taxa.push_back(py::str(name).cast<std::string>());
  const auto n = static_cast<std::size_t>(square.shape(0));
  if (taxa.size() != n)
    throw py::value_error("names: " + std::to_string(taxa.size()) + " names for " + std::to_string(n) +
                          " taxa");
  if (n == 0)
    throw py::value_error("matrix: no taxon");
  // The strict lower triangle, as the matrix window and quorvant-cli read it.
  const auto cells = square.unchecked<2>();
  std::vector<double> lower;
  // Goes row by row below the diagonal: 3 taxa give the cells (1,0), (2,0), (2,1) in this order, n
  // * (n - 1) / 2 values in all. BuildTree gets no indices, so the order is part of the contract.
  // The diagonal and the upper triangle are not read, so a NaN there raises nothing.
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < j; ++i) {
      const double value = cells(static_cast<py::ssize_t>(j), static_cast<py::ssize_t>(i));
      if (!std::isfinite(value))
        throw py::value_error("matrix: the distance of " + taxa[j] + " and " + taxa[i] +
                              " is not a finite number");
      lower.push_back(value);
    }
  {
    // taxa and lower hold no Python objects, so the build can run without the interpreter lock.
    py::gil_scoped_release release;
    phylo.BuildTree(taxa, lower);
  }
  return NewickText(phylo);
}

py::tuple entropy(py::handle data, const std::string &charset) {
  TRecPyInput input;
  ReadInput(data, CharsetArgument(charset), "", "data", input);
  return py::make_tuple(input.Sequence.Count, input.Sequence.AlphabetSize, input.Sequence.Entropy());
}

// Passes an empty set, so no byte is filtered out. The rows are (symbol, number, count); for an
// integer array the first two are both the value itself.
py::list symbols(py::handle data) {
  TRecPyInput input;
  ReadInput(data, TByteSet(), "", "data", input);
  py::list rows;
  if (input.Integers) {
    // Values and Counts share the index k, so each value meets its own count and the rows keep the
    // order of Values.
    for (std::size_t k = 0; k < input.Values.size(); ++k)
      rows.append(py::make_tuple(input.Values[k], input.Values[k], input.Sequence.Counts[k]));
    return rows;
  }
  TSymbolStatistics statistics;
  statistics.Take(input.Sequence);
  // The symbol goes out as bytes of length 1: a std::string would be decoded as UTF-8 by pybind11,
  // which fails for a single byte from 128 on.
  for (const TRecSymbol &record : statistics.Records)
    rows.append(py::make_tuple(py::bytes(std::string(1, static_cast<char>(record.Symbol))), record.Symbol,
                               record.Frequency));
  return rows;
}

// Checks the arguments, reads the data, seeds the generator if asked to and runs the statistics
// over this one text. The single record that comes back is turned into a dict.
py::dict surrogates(py::handle data, int count, py::object seed, const std::string &charset, int threads,
                    py::object callback, const std::string &preserveName) {
  const TByteSet excluded = CharsetArgument(charset);
  TPreserve preserve = TPreserve::Symbols;
  if (!PreserveFromName(preserveName, preserve))
    throw py::value_error("preserve: symbols, frequencies, pairs or triples is needed");
  threadsArgument(threads);
  if (count < 1)
    throw py::value_error("count: at least 1 surrogate is needed");
  TRecPyInput input;
  ReadInput(data, excluded, "", "data", input);
  if (input.Sequence.Count < 2)
    throw py::value_error("data: fewer than 2 symbols, no grammar");
  // The minimum depends on what the shuffle preserves, so a text that passed the general limit of
  // 2 may still be too short here. The exception then names the length and the mode.
  if (input.Sequence.Count < PreserveMinimum(preserve))
    throw py::value_error("data: " + TShuffle::TooShortMessage(input.Sequence.Count, preserve));
  std::unordered_map<std::int64_t, std::uint8_t> codes;
  TSurrogateStatistics statistics;
  statistics.Threads = threads;
  statistics.Preserve = preserve;
  // The text is stored under the name that Run is given below, so the two have to stay the same.
  statistics.Texts.emplace_back(input.FileName, ByteSymbols(input, codes, "data"));
  input.Sequence = TSequence();
  // Without a seed the random state is left as it stands, unlike in generate, which resets it. The
  // value is read as a signed 64-bit number, hence the upper limit of 2^63 - 1.
  if (!seed.is_none()) {
    const std::int64_t value = seed.cast<std::int64_t>();
    if (value < 0)
      throw py::value_error("seed: a number from 0 to 2^63 - 1 is needed");
    TRandomLock lock;
    RandSeed(static_cast<std::uint64_t>(value));
  }
  // The callback follows the surrogates; the file's own progress only asks
  // whether to go on.
  TPyProgress file((py::none()));
  TPyProgress progress(callback);
  bool complete = false;
  {
    py::gil_scoped_release release;
    TPyUserInterface::TakeMessages();
    complete = statistics.Run({input.FileName}, excluded, count, file, progress);
  }
  // A pending signal is picked up by whichever of the two objects polls first, so both have to be
  // asked, and before the general message below.
  file.Rethrow();
  progress.Rethrow();
  // Records is tested as well as the return value, because front() of an empty vector is
  // undefined. One text went in, so the front record is the one wanted.
  if (!complete || statistics.Records.empty())
    ThrowMessages("data: the surrogate statistics were not computed");
  const TRecSurrogateStatistics &r = statistics.Records.front();
  py::dict result;
  result["R"] = r.R;
  result["Cm"] = r.Cm;
  result["C"] = r.C;
  result["H"] = r.H;
  result["sd"] = r.SD;
  result["z"] = r.Z;
  result["p"] = r.P;
  result["K"] = ToArray(r.SurrogateK);
  result["length"] = r.Length;
  result["alphabet"] = r.AlphabetSize;
  result["preserve"] = PreserveName(preserve);
  return result;
}

py::list readFasta(py::handle path) {
  // fsdecode would take bytes as well; this check refuses them, so sequence data passed by mistake
  // is not tried as a file name.
  if (!py::hasattr(path, "__fspath__") && !py::isinstance<py::str>(path))
    throw py::type_error("path: a file name (str or os.PathLike) is needed");
  const std::string fileName = py::module_::import("os").attr("fsdecode")(path).cast<std::string>();
  const std::vector<TRecFastaRecord> records = SplitFastaRecords(ReadFileArgument(fileName));
  py::list result;
  // Latin-1 has a character for each of the 256 byte values, so decoding a header cannot fail. The
  // letters stay bytes, which the other functions accept as data.
  for (const TRecFastaRecord &record : records)
    result.append(py::make_tuple(py::bytes(record.Name).attr("decode")("latin-1"), py::bytes(record.Text)));
  return result;
}

// A number argument as the text the generate settings hold ("." decimal point).
std::string numberText(py::handle value, const char *argument) {
  // bool is tested first because it is a subclass of int in Python: True would otherwise pass as a
  // number and become the text "True". A str is accepted and handed on as it is, for InputError to
  // judge.
  if (py::isinstance<py::bool_>(value) ||
      !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
        py::isinstance<py::str>(value)))
    throw py::type_error(std::string(argument) + ": a number is needed");
  return py::isinstance<py::float_>(value) ? py::repr(value).cast<std::string>()
                                           : py::str(value).cast<std::string>();
}

// Fills the generator's settings from the arguments, has InputError check them, then generates the
// values and, for the symbol outputs, partitions them into letters. Numbers come back as an array,
// symbols as bytes.
py::object generate(const std::string &sourceName, py::handle length, py::handle n, py::handle p,
                    py::handle r, py::handle t, const std::string &outputName, py::handle alphabetSize,
                    py::object alphabet, const std::string &partitionName, py::object seed) {
  TSequenceGenerator generator(".");
  // A reference, so that filling it sets up the generator itself; a copy would leave the generator
  // at its defaults.
  TRecGenerateSettings &settings = generator.Settings;
  if (!SourceFromName(sourceName, settings.Source))
    throw py::value_error("source: unknown source \"" + sourceName + "\"");
  if (!OutputModeFromName(outputName, settings.Output))
    throw py::value_error("output: unknown output mode \"" + outputName +
                          "\" (numbers, symbols-lines or symbols-line)");
  if (!PartitionFromName(partitionName, settings.Partition))
    throw py::value_error("partition: unknown partition \"" + partitionName +
                          "\" (frequency, intervals or rms)");
  settings.Length = numberText(length, "length");
  settings.BernoulliN = numberText(n, "n");
  settings.BernoulliP = numberText(p, "p");
  settings.LogisticR = numberText(r, "r");
  settings.SineT = numberText(t, "t");
  settings.AlphabetSize = numberText(alphabetSize, "alphabet_size");
  const bool symbols = settings.Output != TOutputMode::Numbers;
  // InputError comes first, so the alphabet size is read as a number only after the settings have
  // been accepted. The handler takes conversion errors alone; the value_errors thrown inside the
  // block pass through it.
  try {
    if (const std::string message = InputError(settings, "."); !message.empty())
      throw py::value_error(message);
    // For the output 'numbers' the alphabet argument is not looked at, so a wrong one raises
    // nothing.
    if (symbols) {
      const std::string error =
          AlphabetChoiceFromName(alphabet.is_none() ? "" : alphabet.cast<std::string>(),
                                 ReadWholeNumber(settings.AlphabetSize), settings.Alphabet);
      if (!error.empty())
        throw py::value_error("alphabet: " + error);
    }
  } catch (const EConvertError &error) {
    throw py::value_error(error.what());
  }
  std::int64_t seedValue = 0;
  // The cast needs the interpreter lock, so the seed is read before the lock is released; the
  // later is_none() only compares a pointer. For None the cast is skipped and seedValue stays
  // unused.
  if (!seed.is_none() && (seedValue = seed.cast<std::int64_t>()) < 0)
    throw py::value_error("seed: a number from 0 to 2^63 - 1 is needed");
  bool generated = false;
  {
    py::gil_scoped_release release;
    TPyUserInterface::TakeMessages();
    // Held from seeding to the last value, so calls that take the same lock cannot draw numbers in
    // between. It is declared after the release and so destroyed before the interpreter lock is
    // taken back: this thread does not wait for the interpreter while holding it.
    TRandomLock lock;
    // Without a seed every call starts where a fresh quorvant-cli starts.
    if (seed.is_none())
      RandReset();
    else
      RandSeed(static_cast<std::uint64_t>(seedValue));
    // The order matters: partitioning works on the generated values, so it is skipped when
    // generating failed or when only numbers are wanted.
    generated = generator.GenerateValues() && (!symbols || generator.PartitionValues(""));
    // Leaves the reason as a message on this thread, where ThrowMessages can find it.
    if (generator.Failure)
      UI().ShowMessage(generator.Failure->Text());
  }
  if (!generated)
    ThrowMessages("source: the values could not be generated");
  if (symbols) {
    std::string letters;
    // The lines are joined with nothing between them, so one symbol to a line and all symbols on
    // one line both end up as one run of letters.
    for (const std::string &line : generator.valueList)
      letters += line;
    return py::bytes(letters);
  }
  // The numbers as the file of numbers reads back.
  return ToArray(generator.values);
}

} // namespace

PYBIND11_MODULE(_quorvant, m) {
  // The docstrings write the signatures in Python's terms.
  py::options options;
  options.disable_function_signatures();
  // Static because SetUI is given its address: the object has to outlive this function, which ends
  // with the import.
  static TPyUserInterface ui;
  SetUI(&ui);
  // As on the command line, a pipe named on purpose is input.
  SetPipesAccepted(true);

  m.attr("MAX_INTEGER_SYMBOLS") = MaxIntegerSymbols;

  py::class_<TRecPyRule>(m, "Rule", "One rule of a grammar.")
      .def_property_readonly("number", [](const TRecPyRule &r) { return r.Number; })
      .def_property_readonly("rhs",
                             [](const TRecPyRule &r) { return ToArray(r.Owner->Grammar.Rule(r.Number)); })
      .def_property_readonly("frequency",
                             [](const TRecPyRule &r) { return r.Owner->Grammar.Frequency[r.Number]; })
      .def_property_readonly(
          "expansion",
          [](const TRecPyRule &r) { return r.Owner->Terminals(r.Owner->Grammar.Expansion(r.Number)); })
      .def_property_readonly("text",
                             [](const TRecPyRule &r) {
                               // Joined and returned as bytes, since symbol bytes from 128 on need
                               // not form valid UTF-8, which a str would require.
                               std::string text;
                               for (TSymbol s : r.Owner->Grammar.Rule(r.Number))
                                 text += r.Owner->Grammar.SymbolText(s);
                               return py::bytes(text);
                             })
      .def("__repr__", [](const TRecPyRule &r) {
        return "<Rule [" + std::to_string(r.Number) + "] frequency " +
               std::to_string(r.Owner->Grammar.Frequency[r.Number]) + ">";
      });

  // The shared_ptr holder matches the make_shared in complexity and lets the rules property
  // receive the shared pointer itself.
  py::class_<TPyGrammar, std::shared_ptr<TPyGrammar>>(m, "Grammar", "The grammar of a sequence and its K.")
      .def_property_readonly("K", [](const TPyGrammar &g) { return g.Grammar.GetK(); })
      .def_property_readonly("length", [](const TPyGrammar &g) { return g.Length; })
      .def_property_readonly("alphabet",
                             [](const TPyGrammar &g) -> py::object {
                               // The type follows the input: an array of the values for integers,
                               // otherwise bytes.
                               if (g.Integers)
                                 return ToArray(g.Values);
                               return py::bytes(g.Alphabet);
                             })
      .def_property_readonly("seconds", [](const TPyGrammar &g) { return g.Grammar.Seconds(); })
      .def_property_readonly("sequence", [](const TPyGrammar &g) { return ToArray(g.Grammar.Sequence); })
      .def_property_readonly("rules",
                             [](const std::shared_ptr<TPyGrammar> &g) {
                               std::vector<TRecPyRule> rules;
                               // Terminals and rules share one numbering, terminals first: with 4
                               // terminals and a RuleCount() of 7 the rules are 4, 5 and 6. Each
                               // Rule takes a copy of the shared pointer, so a Rule kept in Python
                               // keeps its grammar alive.
                               for (TSymbol r = g->Grammar.GetTerminalCount(); r < g->Grammar.RuleCount();
                                    ++r)
                                 rules.push_back({g, r});
                               return rules;
                             })
      .def(
          "symbol_text",
          [](const TPyGrammar &g, TSymbol s) {
            // RuleCount() is one past the highest symbol, terminals included. The number comes
            // straight from Python, so it is checked before SymbolText uses it.
            if (s >= g.Grammar.RuleCount())
              throw py::value_error("symbol: no symbol " + std::to_string(s) + " in this grammar");
            return py::bytes(g.Grammar.SymbolText(s));
          },
          py::arg("symbol"))
      .def(
          "report",
          [](const TPyGrammar &g, bool ruleFrequency) { return py::bytes(g.Report(ruleFrequency)); },
          py::arg("rule_frequency") = false)
      .def("__repr__", [](const TPyGrammar &g) {
        return "<Grammar K=" + std::to_string(g.Grammar.GetK()) + " length=" + std::to_string(g.Length) + ">";
      });

  // pybind11 matches the py::arg entries to the C++ parameters by position, here and in the
  // definitions below, so a parameter that is added or moved needs the same change in this list.
  m.def("complexity", &complexity,
        "complexity(data, charset='default', engine='fast', corpus=None, name='') -> Grammar\n\n"
        "Compresses the sequence into a grammar and measures its grammatical complexity K. data is bytes,\n"
        "a Latin-1 str, an os.PathLike or a 1-D numpy integer array (at most MAX_INTEGER_SYMBOLS distinct\n"
        "values, numbered in order of first appearance). corpus: files put in front of the sequence. name:\n"
        "the \"Sequence File\" of the report for data that is not a file.",
        py::arg("data"), py::arg("charset") = "default", py::arg("engine") = "fast",
        py::arg("corpus") = py::none(), py::arg("name") = "");
  m.def("profile", &profile,
        "profile(data, window, step=None, charset='default', progress=None) -> numpy structured array\n\n"
        "K of every whole window of `window` symbols, a window starting every `step` (default window)\n"
        "symbols: fields start, end (from 1, both included), K, K_per_symbol.",
        py::arg("data"), py::arg("window"), py::arg("step") = py::none(), py::arg("charset") = "default",
        py::arg("progress") = py::none());
  m.def("distance", &distance, py::arg("sequences"), py::arg("names") = py::none(),
        py::arg("charset") = "default", py::arg("corpus") = py::none(), py::arg("threads") = 0,
        py::arg("progress") = py::none());
  m.def("tree", &tree,
        "tree(matrix, names, method='upgma') -> str\n\n"
        "The Newick text of the UPGMA, WPGMA or neighbor-joining ('nj') tree of a square distance matrix,\n"
        "read from its strict lower triangle.",
        py::arg("matrix"), py::arg("names"), py::arg("method") = "upgma");
  m.def("entropy", &entropy, py::arg("data"), py::arg("charset") = "default");
  m.def("symbols", &symbols, py::arg("data"));
  m.def("surrogates", &surrogates, py::arg("data"), py::arg("count") = 10, py::arg("seed") = py::none(),
        py::arg("charset") = "default", py::arg("threads") = 0, py::arg("progress") = py::none(),
        py::arg("preserve") = "symbols");
  m.def("read_fasta", &readFasta,
        "read_fasta(path) -> list of (header, bytes)\n\n"
        "The records of a FASTA file: the header without '>' (Latin-1) and the sequence letters.",
        py::arg("path"));
  // The arguments after kw_only can be given by name only: generate('white', 100, 1) is a
  // TypeError. The number defaults are Python numbers and pass through numberText like given ones.
  m.def("generate", &generate,
        "generate(source='white', length=100, *, n=1, p=0.5, r=4, t=50, output='numbers', alphabet_size=2,\n"
        "         alphabet=None, partition='frequency', seed=None) -> numpy float64 array or bytes\n\n"
        "The series of quorvant-cli generate, with its options under the same names: the values, or for\n"
        "output 'symbols-line' or 'symbols-lines' the symbols. Without a seed every call starts from the\n"
        "state a fresh quorvant-cli starts from.",
        py::arg("source") = "white", py::arg("length") = 100, py::kw_only(), py::arg("n") = 1,
        py::arg("p") = 0.5, py::arg("r") = 4, py::arg("t") = 50, py::arg("output") = "numbers",
        py::arg("alphabet_size") = 2, py::arg("alphabet") = py::none(), py::arg("partition") = "frequency",
        py::arg("seed") = py::none());
}
