#include "cli/CliAnalysisInput.h"

#include "cli/CliCommands.h"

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

bool CharacterSetByName(const std::string &name, TCharacterSet &set) { return CharacterSetFromName(name, set); }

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
