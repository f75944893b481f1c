#include "cli/CliCommands.h"

int RunComplexity(const std::vector<std::string> &args);
int RunGenerate(const std::vector<std::string> &args);
int RunTree(const std::vector<std::string> &args);

const std::vector<TCliCommand> &CliCommands() {
  static const std::vector<TCliCommand> commands = {
      {"complexity", "grammatical complexity K of sequence files", RunComplexity},
      {"generate", "generate a sequence from a noise source, map or wave", RunGenerate},
      {"tree", "build the pair-group tree of a distance matrix file", RunTree},
  };
  return commands;
}
