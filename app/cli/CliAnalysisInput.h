#pragma once

#include "cli/CliArgs.h"
#include "core/Sequences.h"
#include "core/UserInterface.h"

#include <string>
#include <utility>
#include <vector>

// What the analysis subcommands share: the --charset choice, and noticing
// when the sequence loader could not read a file.

// The --charset option, "default" when it is absent: "default", "control",
// "none" or "fasta"; false with the usage message for any other name.
bool CharsetOption(const TCliArgs &options, TCharacterSet &set, std::string &error);
extern const char *const CharsetHelp;

// The records of a FASTA file as (name, letters not excluded); false after
// telling standard error why the file could not be read.
bool ReadRecordTexts(const std::string &command, const std::string &fileName, const TByteSet &excluded,
                     std::vector<std::pair<std::string, std::string>> &texts);

// While it lives, the loader's messages go to standard error as usual and
// any of them marks the input as not read completely.
class TLoadWatch : public TConsoleUserInterface {
public:
  explicit TLoadWatch(std::string command);
  ~TLoadWatch() override;
  void ShowMessage(const std::string &text) override;
  void ShowError(const std::string &text) override;

  // False, with a message, for a folder: the loader would read nothing.
  bool Readable(const std::string &fileName);

  bool Failed = false;

private:
  std::string FCommand;
};

// Writes to standard output; false once it has failed.
bool WriteOut(const std::string &text);
// The usage error of a subcommand, exit status 2.
int CliUsageError(const std::string &command, const std::string &message);
