#include "cli/CliCommands.h"

int RunGenerate(const std::vector<std::string> &args);

const std::vector<TCliCommand> &CliCommands() {
  static const std::vector<TCliCommand> commands = {
      {"generate", "generate a sequence from a noise source, map or wave", RunGenerate},
  };
  return commands;
}
