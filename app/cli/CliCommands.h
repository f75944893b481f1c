// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Exit statuses of every subcommand.
constexpr int ExitOk = 0;
constexpr int ExitInputError = 1; // an input could not be read, an output not written, or memory ran out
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

// "quorvant-cli 2.1 (Build 0.97)": what --version prints.
extern const char *const CliVersionText;

// One failure on standard error: "quorvant-cli COMMAND: message", then
// ": " and strerror(cause) when the system gave a cause.
void CliFail(const std::string &command, const std::string &message, int cause = 0);
// The usage error of a subcommand, exit status 2.
int CliUsageError(const std::string &command, const std::string &message);

// Runs a subcommand with the conventions every one keeps: --version, a
// failed write to standard output or its final flush, and running out of
// memory all end in the same way. Returns the exit status.
int RunCliCommand(const TCliCommand &command, const std::vector<std::string> &args);
