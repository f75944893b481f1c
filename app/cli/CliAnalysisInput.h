// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CliArgs.h"
#include "core/SequenceReading.h"
#include "core/Sequences.h"

#include <string>
#include <vector>

// What the subcommands that read sequences share: the reading options, the
// reading of files and of standard input ("-"), and the names of inputs.

// The --charset option, "default" when it is absent (or `fallback`):
// "default", "control", "none" or "fasta"; false with the usage message for
// any other name.
bool CharsetOption(const TCliArgs &options, TCharacterSet &set, std::string &error,
                   const std::string &fallback = "default");
extern const char *const CharsetHelp;

// Declares --charset, --fold-case and --drop; for commands of many inputs
// also --split-records and --names.
void DeclareReadingOptions(TCliArgs &options, bool manyInputs);
// The reading they choose; false with the usage message.
bool ReadingOptions(const TCliArgs &options, TRecSequenceReading &reading, std::string &error,
                    const std::string &charsetFallback = "default");
// The help lines of --fold-case and --drop, and of --names.
extern const char *const ReadingHelp;
extern const char *const NamesHelp;

// How inputs are named in the outputs.
enum class TInputNames { Default, File, Path, Header, Id };
bool NamesOption(const TCliArgs &options, TInputNames &names, std::string &error);

// The bytes of an input: a file, or standard input for "-" (readable once per
// call). False after telling standard error why, in the loader's words.
// With `failText` every failure is told as that text and the cause.
bool ReadInputBytes(const std::string &command, const std::string &fileName, std::string &bytes,
                    const std::string &failText = {});
// Its sequences as `reading` reads them (one without name for a whole file).
bool ReadInputSequences(const std::string &command, const std::string &fileName,
                        const TRecSequenceReading &reading, std::vector<TRecFastaRecord> &sequences);

// One sequence to measure: a whole file or one record of it.
struct TRecCliInput {
  std::string Name; // as the outputs name it
  std::string Path; // the file as given
  std::string Text; // its symbols, once Loaded
  bool Loaded = false;
};

// The inputs of `files`: every record under SplitRecords, else one per file.
// Records (and whole files named by their header) are read now, other files
// only named: LoadInput reads them one at a time. A file that cannot be read
// is told and left out, and sets `failed`. False after telling standard
// error when two inputs would get the same name (a usage error).
bool CollectInputs(const std::string &command, const std::vector<std::string> &files,
                   const TRecSequenceReading &reading, TInputNames names, std::vector<TRecCliInput> &inputs,
                   bool &failed);
bool LoadInput(const std::string &command, const TRecSequenceReading &reading, TRecCliInput &input);
// The input's symbols behind `prefix` in `sequence`. A plain file (a
// regular file that needs no decompression, FASTQ layout, folding or
// dropping) streams into it as the windows read files, without a copy of
// the whole text; false after telling why it could not be read.
bool LoadInputSequence(const std::string &command, const TRecSequenceReading &reading, TRecCliInput &input,
                       const std::string &prefix, TSequence &sequence);
// The symbols of the corpus files, joined; false when one cannot be read.
bool ReadCorpus(const std::string &command, const std::vector<std::string> &files,
                const TRecSequenceReading &reading, std::string &text);

// A name or path as one field of a tab-separated row: backslash, TAB, CR, LF
// and the other control bytes escaped as `symbols` writes them.
std::string TsvField(const std::string &text);
