// SPDX-License-Identifier: MIT
// Inputs that are not what they seem, through every reader of sequence
// files: odd names and non-files on the command line, and devices in the
// windows and transformations.
#include "CliRun.h"

#include "core/StringGrid.h"
#include "matrix/MatrixForm.h"
#include "project/SequenceForm.h"
#include "transform/AlphabetChange.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Names that look like options or hold blanks and letters beyond ASCII are
// read as files after "--"; without it a leading dash is an option.
TEST(BadInputs, CliReadsOddNamesAfterDoubleDash) {
  TTempDir dir;
  const std::vector<std::string> names = {"-n", "--help", "with blank.txt",
                                          "Gr\xC3\xB6\xC3\x9F"
                                          "e \xE6\x97\xA5.txt"};
  std::vector<std::string> files;
  for (const std::string &name : names)
    files.push_back(dir.Write(name, "ACGTACGTAAAC"));
  for (const char *command : {"complexity", "entropy", "distance"}) {
    std::vector<std::string> args{"--"};
    args.insert(args.end(), files.begin(), files.end());
    const TCliResult result = RunCli(command, args);
    EXPECT_EQ(result.Status, 0) << command << ": " << result.Err;
    EXPECT_EQ(result.Err, "") << command;
    for (const std::string &name : names)
      EXPECT_NE(result.Out.find(name), std::string::npos) << command << " lost " << name;
  }
  // The symbol statistics take one file.
  for (const std::string &file : files) {
    const TCliResult result = RunCli("symbols", {"--", file});
    EXPECT_EQ(result.Status, 0) << file << ": " << result.Err;
    EXPECT_NE(result.Out.find("A\t65\t5"), std::string::npos) << file;
  }
  const TCliResult option = RunCli("complexity", {files[0]});
  EXPECT_EQ(option.Status, 0) << "a full name starts with '/', not with a dash";
}

// Files that cannot be sequences: each is named in a message, the others
// are still processed, and the exit status says that one failed.
TEST(BadInputs, CliNamesEveryFileItCannotRead) {
  TTempDir dir;
  const std::string good = dir.Write("good.txt", "ABABAB");
  const std::string empty = dir.Write("empty.txt", "");
  const struct {
    std::string Name;
    std::string Message;
  } cases[] = {
      {dir.Path(), "is a folder"},
      {"/dev/zero", "Not a sequence file (a device): /dev/zero"},
      {dir.File("deleted.txt"), "Sequence File not found: " + dir.File("deleted.txt")},
  };
  for (const auto &c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const TCliResult result = RunCli("complexity", {"--", c.Name, good, empty});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.Name;
    EXPECT_EQ(result.Status, 1) << c.Name;
    EXPECT_NE(result.Err.find(c.Message), std::string::npos) << c.Name << ": " << result.Err;
    EXPECT_NE(result.Out.find("good.txt\t6\t2\t"), std::string::npos) << c.Name << ": " << result.Out;
    EXPECT_NE(result.Out.find("empty.txt\t0\t0\t"), std::string::npos) << c.Name << ": " << result.Out;
  }
}

// A device is refused by the readers that would otherwise read it forever.
TEST(BadInputs, DevicesAreRefusedByTheWindowsAndTransformations) {
  TTempDir dir;
  for (const std::string &name : {std::string("/dev/zero"), dir.Path()}) {
    TScriptedUserInterface ui;
    TformSequence window;
    EXPECT_FALSE(window.Open(name)) << name;
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"ERROR opening Sequence " + name});
  }
  TAlphabetChange::TTable table{};
  EXPECT_FALSE(TAlphabetChange::TranslateFile("/dev/zero", dir.File("out"), table));
  EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

// The matrix window opens very wide lines and tiny matrices from files.
TEST(BadInputs, MatrixWindowOpensWideAndTinyMatrices) {
  std::string wide;
  for (int c = 0; c < 10000; ++c)
    wide += std::to_string(c % 7) + "\t";
  wide += "\r\n";
  const struct {
    const char *Name;
    std::string Text;
    int Size;
  } cases[] = {
      {"10,000 columns", wide + wide + wide, 3}, {"empty", "", 0}, {"one taxon", "\tA\r\nA\t0\r\n", 2}};
  for (const auto &c : cases) {
    TTempDir dir;
    TScriptedUserInterface ui;
    TformMatrix form;
    const auto start = std::chrono::steady_clock::now();
    ui.AnswerFiles({dir.Write("m.txt", c.Text)}, "Text files (*.txt *.TXT)");
    form.openFromTextFile();
    std::printf("%s: opened in %.2f s\n", c.Name,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_TRUE(ui.Texts("error").empty()) << c.Name;
    if (c.Size > 0) {
      EXPECT_EQ(form.sgMatrix->RowCount(), c.Size) << c.Name;
    }
  }
}

} // namespace
