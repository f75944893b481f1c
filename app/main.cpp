// SPDX-License-Identifier: MIT
#include "app/Application.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Answers help and version requests itself and otherwise starts the application with at most one
// project path. Arguments are handled in order, so the first that ends the program decides:
// "--version --help" prints the version, and an unknown double-dash option before "--help" gives
// status 2.
const char *const helpText = "Usage: quorvant [PROJECT.qvp]\n"
                             "\n"
                             "The Quorvant workbench for the analysis of symbol sequences: grammatical\n"
                             "complexity, algorithmic distances, entropy, surrogate statistics, sequence\n"
                             "generation and transformation, distance matrices and trees.\n"
                             "\n"
                             "Without PROJECT it opens the default project Quorvant.qvp of the current\n"
                             "folder; with it, that project. quorvant-cli offers the analyses to scripts.\n"
                             "\n"
                             "Options:\n"
                             "  -h, --help     show this text\n"
                             "  --version      show the program name and version\n";

} // namespace

// --help and --version are answered before any window or display is needed.
int main(int argc, char **argv) {
  std::string project;
  for (int i = 1; i < argc; ++i) {
    const char *arg = argv[i];
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
      std::fputs(helpText, stdout);
      // The text may still sit in the buffer after fputs, so a failed write, as on a full disk,
      // may show up only at the flush.
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!std::strcmp(arg, "--version")) {
      std::fputs("Quorvant 2.1 (Build 0.97)\n", stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Options of Qt itself (-platform, -style ...) pass on to it.
    if (arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "quorvant: unknown option %s\n", arg);
      return 2;
    }
    // The first non-empty argument without a leading dash is kept; later ones do not replace it.
    if (arg[0] != '-' && project.empty())
      project = arg;
  }
  return RunApplication(argc, argv, project);
}
