// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The outcome of one run of the built quorvant-cli.
struct TCliResult {
  int Status = -1;
  std::string Out, Err;
};

// `text` as one word of a shell command line.
std::string ShellQuoted(const std::string &text);

// Runs "quorvant-cli `command` `args`..." and collects its streams; `env` is a
// shell prefix such as "LC_ALL=de_DE.UTF-8" or "env -u DISPLAY".
TCliResult RunCli(const std::string &command, const std::vector<std::string> &args,
                  const std::string &env = "");
