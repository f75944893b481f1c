#pragma once

#include <string>
#include <vector>

// Exit statuses of every subcommand.
constexpr int ExitOk = 0;
constexpr int ExitInputError = 1;  // a file could not be read; the others were processed
constexpr int ExitUsage = 2;

// One subcommand of quorvant-cli: its name, a line for the overview, and the
// function that runs it with the arguments after its name.
struct TCliCommand {
  const char *Name;
  const char *Summary;
  int (*Run)(const std::vector<std::string> &args);
};

// Every subcommand, in the order the overview lists them.
const std::vector<TCliCommand> &CliCommands();
// The subcommand of that name, or null.
const TCliCommand *FindCliCommand(const std::string &name);
