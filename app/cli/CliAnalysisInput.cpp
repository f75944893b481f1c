#include "cli/CliAnalysisInput.h"

#include "cli/CliCommands.h"
#include "core/FastaRecords.h"

#include <cstdio>
#include <filesystem>

const char *const CharsetHelp =
    "  --charset SET       bytes that are not symbols:\n"
    "                        default  control codes 0..31 except CR and LF (the default)\n"
    "                        control  control codes 0..31\n"
    "                        none     no byte is excluded\n"
    "                        fasta    FASTA files: lines that begin with \">\" or \";\" are\n"
    "                                 skipped, CR, LF, blanks and TABs are not symbols;\n"
    "                                 the records of a file make one sequence\n";

bool CharsetOption(const TCliArgs &options, TCharacterSet &set, std::string &error) {
  const std::string name = options.Value("charset", "default");
  if (CharacterSetFromName(name, set))
    return true;
  error = "unknown character set \"" + name + "\" (default, control, none or fasta)";
  return false;
}

bool ReadRecordTexts(const std::string &command, const std::string &fileName, const TByteSet &excluded,
                     std::vector<std::pair<std::string, std::string>> &texts) {
  std::vector<TRecFastaRecord> records;
  std::string error;
  if (!ReadFastaRecords(fileName, records, error)) {
    std::fprintf(stderr, "quorvant-cli %s: %s\n", command.c_str(), error.c_str());
    return false;
  }
  texts.clear();
  for (std::size_t r = 0; r < records.size(); ++r)
    texts.emplace_back(FastaRecordName(records[r], r), FastaRecordLetters(records[r], excluded));
  return true;
}

TLoadWatch::TLoadWatch(std::string command) : FCommand(std::move(command)) { SetUI(this); }

TLoadWatch::~TLoadWatch() { SetUI(nullptr); }

void TLoadWatch::ShowMessage(const std::string &text) {
  Failed = true;
  TConsoleUserInterface::ShowMessage(text);
}

void TLoadWatch::ShowError(const std::string &text) {
  Failed = true;
  TConsoleUserInterface::ShowError(text);
}

bool TLoadWatch::Readable(const std::string &fileName) {
  std::error_code error;
  if (!std::filesystem::is_directory(fileName, error))
    return true;
  std::fprintf(stderr, "quorvant-cli %s: %s is a folder, not a sequence file\n", FCommand.c_str(), fileName.c_str());
  Failed = true;
  return false;
}

bool WriteOut(const std::string &text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return !std::ferror(stdout);
}

int CliUsageError(const std::string &command, const std::string &message) {
  std::fprintf(stderr, "quorvant-cli %s: %s\nRun \"quorvant-cli %s --help\" for the options.\n", command.c_str(),
               message.c_str(), command.c_str());
  return ExitUsage;
}
