#include "cli/CliCommands.h"
#include "core/FileIO.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

void printOverview(std::FILE *out) {
  std::fprintf(out,
               "Usage: quorvant-cli COMMAND [OPTIONS] [--] FILE...\n\n"
               "The analyses of Quorvant for scripts and pipelines. Output is\n"
               "tab-separated text with a header line and \".\" as decimal point.\n\n"
               "Commands:\n");
  for (const TCliCommand &command : CliCommands())
    std::fprintf(out, "  %-12s %s\n", command.Name, command.Summary);
  std::fprintf(out, "\nRun \"quorvant-cli COMMAND --help\" for the options of a command.\n"
                    "Exit status: 0 success, 1 a file could not be read, 2 usage error.\n");
}

} // namespace

int main(int argc, char **argv) {
  // Pipes named here are meant as input.
  SetPipesAccepted(true);
  if (argc < 2) {
    printOverview(stderr);
    return ExitUsage;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
      !std::strcmp(argv[1], "help")) {
    printOverview(stdout);
    return ExitOk;
  }
  if (const TCliCommand *command = FindCliCommand(argv[1])) {
    // What no command catches itself still ends with its cause and status 1.
    try {
      return command->Run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::bad_alloc &) {
      std::fprintf(stderr, "quorvant-cli %s: Not enough memory to run %s\n", command->Name, command->Name);
      return ExitInputError;
    }
  }
  std::fprintf(stderr, "quorvant-cli: unknown command \"%s\"\n\n", argv[1]);
  printOverview(stderr);
  return ExitUsage;
}
