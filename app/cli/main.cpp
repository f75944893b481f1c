// SPDX-License-Identifier: MIT
#include "cli/CliCommands.h"
#include "core/FileIO.h"
#include "cli/CliOutput.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Dispatches on the first argument alone: help and version are answered here, and a known command
// gets the remaining arguments and supplies the exit status. The overview goes to standard output
// when asked for but to standard error on a usage error, so a mistyped command puts no help text
// into a pipeline.
void printOverview(std::FILE *out) {
  std::fprintf(out, "Usage: quorvant-cli COMMAND [OPTIONS] [--] FILE...\n\n"
                    "The analyses of Quorvant for scripts and pipelines. Output is\n"
                    "tab-separated text with a header line and \".\" as decimal point.\n\n"
                    "Commands:\n");
  // Names shorter than 12 characters are padded so that the summaries line up; a longer one shifts
  // its own line.
  for (const TCliCommand &command : CliCommands())
    std::fprintf(out, "  %-12s %s\n", command.Name, command.Summary);
  std::fprintf(out, "\nRun \"quorvant-cli COMMAND --help\" for the options of a command.\n"
                    "Exit status: 0 success; 1 an input could not be read, an output could not\n"
                    "be written or memory ran out; 2 usage error. A file argument \"-\" reads\n"
                    "standard input, an output \"-\" writes standard output.\n");
}

} // namespace

int main(int argc, char **argv) {
  // Pipes named here are meant as input.
  SetPipesAccepted(true);
  if (argc < 2) {
    printOverview(stderr);
    return ExitUsage;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    printOverview(stdout);
    return FinishStandardOutput("", ExitOk);
  }
  if (!std::strcmp(argv[1], "--version")) {
    WriteOut(CliVersionText);
    return FinishStandardOutput("", ExitOk);
  }
  // With nothing after the command name both ends of the range are equal, and the command receives
  // an empty list.
  if (const TCliCommand *command = FindCliCommand(argv[1]))
    return RunCliCommand(*command, std::vector<std::string>(argv + 2, argv + argc));
  std::fprintf(stderr, "quorvant-cli: unknown command \"%s\"\n\n", argv[1]);
  printOverview(stderr);
  return ExitUsage;
}
