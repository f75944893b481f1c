// SPDX-License-Identifier: MIT
#include "cli/CliCommands.h"

#include "cli/CliOutput.h"
#include "cli/CliProgress.h"
#include "cli/CliUserInterface.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

// Holds the table of subcommands and the common frame they run in. An entry found by
// FindCliCommand can be handed to RunCliCommand, which answers --version itself, calls the entry's
// function and passes its status through FinishStandardOutput. Failures are told through CliFail,
// and CliUsageError adds the status to return.
int RunComplexity(const std::vector<std::string> &args);
int RunDistance(const std::vector<std::string> &args);
int RunEntropy(const std::vector<std::string> &args);
int RunGenerate(const std::vector<std::string> &args);
int RunSurrogates(const std::vector<std::string> &args);
int RunSymbols(const std::vector<std::string> &args);
int RunSupport(const std::vector<std::string> &args);
int RunTree(const std::vector<std::string> &args);

const char *const CliVersionText = "quorvant-cli 2.1 (Build 0.97)\n";

const std::vector<TCliCommand> &CliCommands() {
  // Built once, at the first call, so pointers from FindCliCommand stay valid after it returns.
  static const std::vector<TCliCommand> commands = {
      {"complexity", "grammatical complexity K of sequence files", RunComplexity},
      {"distance", "algorithmic distances and similarity of sequence files", RunDistance},
      {"entropy", "normalised Shannon entropy of sequence files", RunEntropy},
      {"generate", "generate a sequence from a noise source, map or wave", RunGenerate},
      {"surrogates", "algorithmic redundancy of sequence files against surrogates", RunSurrogates},
      {"symbols", "the distinct bytes of a sequence file with their counts", RunSymbols},
      {"support", "bootstrap support of the groups of the tree of sequence files", RunSupport},
      {"tree", "build the tree (upgma, wpgma or nj) of a distance matrix file", RunTree},
  };
  return commands;
}

const TCliCommand *FindCliCommand(const std::string &name) {
  for (const TCliCommand &command : CliCommands())
    if (name == command.Name)
      return &command;
  return nullptr;
}

void CliFail(const std::string &command, const std::string &message, int cause) {
  TCliProgress::ClearActive();
  std::string line = "quorvant-cli" + (command.empty() ? std::string() : " " + command) + ": " + message;
  // A cause is an errno value; 0 means there is none and nothing is appended.
  if (cause != 0)
    line += std::string(": ") + std::strerror(cause);
  std::fprintf(stderr, "%s\n", line.c_str());
}

int CliUsageError(const std::string &command, const std::string &message) {
  CliFail(command, message);
  return ExitUsage;
}

int RunCliCommand(const TCliCommand &command, const std::vector<std::string> &args) {
  // Runs before the command parses anything, so --version wins over wrong options and even where
  // it stands as an option's value; after "--" it is a file name.
  for (const std::string &arg : args) {
    if (arg == "--")
      break;
    if (arg == "--version") {
      WriteOut(CliVersionText);
      return FinishStandardOutput(command.Name, ExitOk);
    }
  }
  TCliUserInterface messages(command.Name);
  int status = ExitOk;
  // Unwinding releases the command's local buffers before the handler builds its message.
  // Exceptions other than std::bad_alloc pass on to the caller.
  try {
    status = command.Run(args);
  } catch (const std::bad_alloc &) {
    CliFail(command.Name, "Not enough memory", ENOMEM);
    return ExitInputError;
  }
  return FinishStandardOutput(command.Name, status);
}
