// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The sequences the functions take, turned into the program's sequence, and
// the Python exceptions of what goes wrong on the way.

// The most distinct symbols of an integer array: the sequence numbers its
// symbols with 16 bits.
constexpr std::size_t MaxIntegerSymbols = 65535;

// One sequence argument: bytes, a str (Latin-1), an os.PathLike (a file) or
// a one-dimensional numpy integer array.
struct TRecPyInput {
  TSequence Sequence;
  bool Integers = false;
  std::vector<std::int64_t> Values; // of an integer array: symbol k is Values[k]
  std::string FileName;             // of a file, as given
};

// The character set of a name, or ValueError naming `charset`.
TByteSet CharsetArgument(const std::string &name);

// The bytes of a file, or OSError with its errno and name.
std::string ReadFileArgument(const std::string &fileName);
// The symbols of a file after the character set, as bytes.
std::string FilteredFile(const std::string &fileName, const TByteSet &excluded);

// Reads `data` behind `prefix` (symbols already filtered, empty for none);
// the character set filters bytes, texts and files, never integer arrays.
// `argument` names the argument in the exceptions.
void ReadInput(pybind11::handle data, const TByteSet &excluded, const std::string &prefix,
               const char *argument, TRecPyInput &input);

// The corpus argument: None, one os.PathLike or a sequence of them, as file names.
std::vector<std::string> CorpusArgument(pybind11::handle corpus);

// `value` to iterate over, or TypeError naming `argument`.
pybind11::iterable IterableArgument(pybind11::handle value, const char *argument);

// Whether `data` is a numpy array.
bool IsArray(pybind11::handle data);

// The terminal names of a read input: the bytes, or "<value>".
std::vector<std::string> TerminalNames(const TRecPyInput &input);

// The input's symbols as bytes: the text itself, or for an integer array a
// byte for each value, from `codes`, which numbers the values of all the
// arrays of one call in order of first appearance (the engine numbers
// symbols the same way, so K is the same); ValueError beyond 256 values.
std::string ByteSymbols(const TRecPyInput &input, std::unordered_map<std::int64_t, std::uint8_t> &codes,
                        const char *argument);

// Throws the exception the computation's messages call for (MemoryError when
// memory ran out, ValueError otherwise), or `fallback` as ValueError when it
// left none.
[[noreturn]] void ThrowMessages(const std::string &fallback);
