#include "cli/CliCommands.h"

int RunComplexity(const std::vector<std::string> &args);
int RunDistance(const std::vector<std::string> &args);
int RunEntropy(const std::vector<std::string> &args);
int RunGenerate(const std::vector<std::string> &args);
int RunSurrogates(const std::vector<std::string> &args);
int RunSymbols(const std::vector<std::string> &args);
int RunSupport(const std::vector<std::string> &args);
int RunTree(const std::vector<std::string> &args);

const std::vector<TCliCommand> &CliCommands() {
  static const std::vector<TCliCommand> commands = {
      {"complexity", "grammatical complexity K of sequence files", RunComplexity},
      {"distance", "algorithmic distance, relative distance and similarity of sequence files", RunDistance},
      {"entropy", "normalised Shannon entropy of sequence files", RunEntropy},
      {"generate", "generate a sequence from a noise source, map or wave", RunGenerate},
      {"surrogates", "algorithmic redundancy of sequence files against random surrogates", RunSurrogates},
      {"symbols", "the distinct bytes of a sequence file with their counts", RunSymbols},
      {"support", "bootstrap support of the groups of the distance tree of sequence files", RunSupport},
      {"tree", "build the pair-group tree of a distance matrix file", RunTree},
  };
  return commands;
}

const TCliCommand *FindCliCommand(const std::string &name) {
  for (const TCliCommand &command : CliCommands())
    if (name == command.Name)
      return &command;
  return nullptr;
}
