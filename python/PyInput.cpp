// SPDX-License-Identifier: MIT
#include "PyInput.h"

#include "PyUserInterface.h"
#include "core/Globals.h"

#include <pybind11/numpy.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace py = pybind11;

// Converts Python arguments into the engine's input and reports bad ones as Python exceptions.
// ReadInput fills a TRecPyInput, from an integer array through readIntegers or else from bytes,
// text or a file, with the excluded set applied before text is added. TerminalNames and
// ByteSymbols then read that record and choose by its Integers flag, so they must follow
// ReadInput. ThrowMessages turns the messages collected by the user interface into one exception.
TByteSet CharsetArgument(const std::string &name) {
  TCharacterSet set;
  if (!CharacterSetFromName(name, set))
    throw py::value_error("charset: unknown character set \"" + name +
                          "\" (default, control, none or fasta)");
  return ExcludedBytes(set);
}

std::string ReadFileArgument(const std::string &fileName) {
  std::string data;
  if (const int error = ErrorOf(ReadWholeFile(fileName, data)); error != 0) {
    // Calling OSError with an error number lets Python pick the subclass, such as
    // FileNotFoundError for ENOENT. The error is therefore raised below with the type of the
    // object made here, not with OSError itself.
    py::object exception =
        py::module_::import("builtins").attr("OSError")(error, std::strerror(error), fileName);
    PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
  }
  return data;
}

std::string FilteredFile(const std::string &fileName, const TByteSet &excluded) {
  TSequence sequence;
  sequence.SetExcluded(excluded);
  if (!sequence.AddText(ReadFileArgument(fileName)))
    throw py::value_error(fileName + ": more than 4294967295 symbols");
  return sequence.GetText();
}

bool IsArray(py::handle data) { return py::isinstance<py::array>(data); }

namespace {

// Numbers the distinct values in order of first appearance, so Values[n] is the value of symbol n
// and Counts[n] how often it occurs. The array 7, -3, 7 gives Values 7, -3, symbols 0, 1, 0 and
// counts 2, 1.
void readIntegers(py::handle data, const char *argument, TRecPyInput &input) {
  py::array array = py::reinterpret_borrow<py::array>(data);
  const char kind = array.dtype().kind();
  // Kinds 'i' and 'u' are signed and unsigned integers. The test must precede the forced cast
  // below, which would otherwise turn floats into integers silently.
  if (kind != 'i' && kind != 'u')
    throw py::type_error(std::string(argument) + ": a numpy array of integers is needed, not of dtype " +
                         py::str(array.dtype()).cast<std::string>());
  if (array.ndim() != 1)
    throw py::value_error(std::string(argument) + ": a one-dimensional array is needed");
  if (static_cast<std::uint64_t>(array.size()) > std::numeric_limits<std::uint32_t>::max())
    throw py::value_error(std::string(argument) + ": more than 4294967295 symbols");
  auto values = py::array_t<std::int64_t, py::array::forcecast>::ensure(array);
  const auto view = values.unchecked<1>();
  TSequence &sequence = input.Sequence;
  sequence.Clear();
  input.Integers = true;
  input.Values.clear();
  std::unordered_map<std::int64_t, std::uint16_t> index;
  sequence.Symbols.resize(static_cast<std::size_t>(view.shape(0)));
  for (py::ssize_t i = 0; i < view.shape(0); ++i) {
    // The size is taken before the value is pushed, so a new value gets the next free number; for
    // a known value the map is left alone and its old number is used.
    auto [at, added] = index.try_emplace(view(i), static_cast<std::uint16_t>(input.Values.size()));
    if (added) {
      // Tested before the push, so exactly MaxIntegerSymbols distinct values pass and the next new
      // one throws, leaving `input` partly filled.
      if (input.Values.size() == MaxIntegerSymbols)
        throw py::value_error(std::string(argument) + ": more than " + std::to_string(MaxIntegerSymbols) +
                              " distinct symbols");
      input.Values.push_back(view(i));
      sequence.Counts.push_back(0);
    }
    sequence.Symbols.Set(static_cast<std::size_t>(i), at->second);
    ++sequence.Counts[at->second];
  }
  // The engine counts terminals by the alphabet; the names are the values.
  sequence.Alphabet.assign(input.Values.size(), 0);
  sequence.AlphabetSize = static_cast<std::uint16_t>(input.Values.size());
  sequence.Count = static_cast<std::uint32_t>(sequence.Symbols.size());
}

} // namespace

// A str is taken as the text itself; to name a file the caller passes an os.PathLike, and only
// then is FileName set here. An array leaves early, since the prefix and the byte handling below
// apply to text.
void ReadInput(py::handle data, const TByteSet &excluded, const std::string &prefix, const char *argument,
               TRecPyInput &input) {
  input.Sequence.SetExcluded(excluded);
  if (IsArray(data)) {
    if (!prefix.empty())
      throw py::value_error(std::string(argument) + ": an integer array is measured without a corpus");
    readIntegers(data, argument, input);
    return;
  }
  std::string bytes;
  if (py::isinstance<py::bytes>(data)) {
    bytes = py::reinterpret_borrow<py::bytes>(data).cast<std::string>();
  } else if (py::isinstance<py::bytearray>(data)) {
    bytes = std::string(py::reinterpret_borrow<py::bytearray>(data));
  } else if (py::isinstance<py::str>(data)) {
    try {
      // Latin-1 turns each character up to U+00FF into the one byte of the same value; a character
      // beyond that makes the encoding fail.
      bytes = data.attr("encode")("latin-1").cast<std::string>();
    } catch (py::error_already_set &) {
      throw py::value_error(std::string(argument) +
                            ": a str must be Latin-1 text (pass bytes for other codes)");
    }
  } else if (py::hasattr(data, "__fspath__")) {
    py::object path = py::module_::import("os").attr("fsdecode")(data);
    input.FileName = path.cast<std::string>();
    bytes = ReadFileArgument(input.FileName);
  } else {
    throw py::type_error(std::string(argument) +
                         ": bytes, str, an os.PathLike or a numpy integer array is needed, not " +
                         py::str(py::type::handle_of(data).attr("__name__")).cast<std::string>());
  }
  TSequence &sequence = input.Sequence;
  // The prefix goes in before the data, so the corpus text comes first in the sequence.
  sequence.LoadFromString(prefix);
  if (!sequence.AddText(bytes))
    throw py::value_error(std::string(argument) + ": more than 4294967295 symbols");
}

std::vector<std::string> CorpusArgument(py::handle corpus) {
  std::vector<std::string> files;
  if (corpus.is_none())
    return files;
  auto fileName = [](py::handle item) {
    if (!py::hasattr(item, "__fspath__") && !py::isinstance<py::str>(item))
      throw py::type_error("corpus: file names (str or os.PathLike) are needed");
    return py::module_::import("os").attr("fsdecode")(item).cast<std::string>();
  };
  // A str is itself iterable, so a single name must be recognised before the loop, which would
  // take each of its characters for a file name.
  if (py::hasattr(corpus, "__fspath__") || py::isinstance<py::str>(corpus))
    files.push_back(fileName(corpus));
  else
    for (py::handle item : IterableArgument(corpus, "corpus"))
      files.push_back(fileName(item));
  return files;
}

py::iterable IterableArgument(py::handle value, const char *argument) {
  if (!py::isinstance<py::iterable>(value))
    throw py::type_error(std::string(argument) + ": a sequence is needed, not " +
                         py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
  return py::reinterpret_borrow<py::iterable>(value);
}

// A name's index is the symbol's number, because Values and Alphabet are both walked in symbol
// order.
std::vector<std::string> TerminalNames(const TRecPyInput &input) {
  std::vector<std::string> names;
  if (input.Integers)
    for (std::int64_t value : input.Values)
      names.push_back("<" + std::to_string(value) + ">");
  else
    for (std::uint8_t b : input.Sequence.Alphabet)
      names.emplace_back(1, static_cast<char>(b));
  return names;
}

// Gives each value of an integer input a byte code. `codes` is kept by the caller, so arrays
// passed with the same map share codes: values 500, 7 get 0, 1, and a later array with 7, 9 gets
// 1, 2. A byte input returns its text and leaves the map untouched.
std::string ByteSymbols(const TRecPyInput &input, std::unordered_map<std::int64_t, std::uint8_t> &codes,
                        const char *argument) {
  if (!input.Integers)
    return input.Sequence.GetText();
  std::vector<std::uint8_t> code(input.Values.size());
  for (std::size_t k = 0; k < input.Values.size(); ++k) {
    auto [at, added] = codes.try_emplace(input.Values[k], static_cast<std::uint8_t>(codes.size()));
    // The size already includes the new value, so the 256th distinct value still gets code 255 and
    // the 257th throws.
    if (added && codes.size() > 256)
      throw py::value_error(std::string(argument) + ": more than 256 distinct symbols in the arrays");
    code[k] = at->second;
  }
  std::string text(input.Sequence.Count, '\0');
  for (std::uint32_t i = 0; i < input.Sequence.Count; ++i)
    text[i] = static_cast<char>(code[input.Sequence.Symbols[i]]);
  return text;
}

// Never returns. The messages are joined by "; ", and a single one containing "memory" makes the
// whole a MemoryError instead of a ValueError; the fallback is used only when there are none.
void ThrowMessages(const std::string &fallback) {
  const std::vector<std::string> messages = TPyUserInterface::TakeMessages();
  if (messages.empty())
    throw py::value_error(fallback);
  std::string text;
  bool memory = false;
  for (const std::string &message : messages) {
    text += (text.empty() ? "" : "; ") + message;
    memory = memory || message.find("memory") != std::string::npos;
  }
  // The Python error must be set first, because error_already_set picks up the pending error when
  // it is constructed.
  PyErr_SetString(memory ? PyExc_MemoryError : PyExc_ValueError, text.c_str());
  throw py::error_already_set();
}
