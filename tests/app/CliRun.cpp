// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "support/TempDir.h"

#include <sys/wait.h>

#include <cstdlib>

// A single quote cannot be escaped inside single quotes, so each one closes the word, adds \' and
// reopens it: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string &text) {
  std::string q = "'";
  for (char c : text)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

TCliResult RunCli(const std::string &command, const std::vector<std::string> &args, const std::string &env) {
  TTempDir streams;
  // The prefix stays unquoted so that the shell acts on it.
  std::string line = env + " " + ShellQuoted(QUORVANT_CLI) + " " + ShellQuoted(command);
  for (const std::string &arg : args)
    line += " " + ShellQuoted(arg);
  line += " > " + ShellQuoted(streams.File("out")) + " 2> " + ShellQuoted(streams.File("err"));
  TCliResult result;
  const int raw = std::system(line.c_str());
  // A run ended by a signal has no exit status and gives -1.
  result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.Out = TTempDir::Read(streams.File("out"));
  result.Err = TTempDir::Read(streams.File("err"));
  return result;
}
