// SPDX-License-Identifier: MIT
#include "transform/SurrogateFiles.h"

#include "core/Progress.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace {

// Runs WriteSurrogates on small files without any window and checks what it writes, registers and
// reports. The run helper supplies the target names and collects registered names and status texts
// in a TRun, which each test then compares with the folder's contents. The tests cover order, kept
// length and symbols, kept pairs, and sources or targets that fail.
struct TStatusLog : TProgress {
  std::vector<std::string> Texts[3];
  void Status(int panel, const std::string &text) override { Texts[panel].push_back(text); }
};

struct TRun {
  TSurrogateFiles::TRecResult Result;
  std::vector<std::string> Registered;
  TStatusLog Status;
};

// The naming callback receives the index of the source and the number of the surrogate, which
// starts at 1: source a.txt with number 2 gives a_2.txt. The result is stored in the caller's
// TRun, whose lists grow with every call, so each run needs a fresh one.
void run(TRun &run, const std::vector<std::string> &sources, TCharacterSet set, int count,
         const std::string &folder, TPreserve preserve = TPreserve::Symbols) {
  run.Result = TSurrogateFiles::WriteSurrogates(
      sources, ExcludedBytes(set), count, preserve,
      [&](std::size_t i, int j) {
        return folder + "/" + std::filesystem::path(sources[i]).stem().string() + "_" + std::to_string(j) +
               ".txt";
      },
      [&](const std::string &t) { run.Registered.push_back(t); }, run.Status);
}

TEST(SurrogateFiles, TwoSourcesThreeEachInOrder) {
  TTempDir dir;
  TRun r;
  run(r, {dir.Write("a.txt", "ACGT"), dir.Write("b.txt", "AC")}, TCharacterSet::ControlExceptCrLf, 3,
      dir.Path());
  std::vector<std::string> expected;
  for (const char *name : {"a_1", "a_2", "a_3", "b_1", "b_2", "b_3"})
    expected.push_back(dir.File(std::string(name) + ".txt"));
  // Compared unsorted: all surrogates of one source come before those of the next.
  EXPECT_EQ(r.Registered, expected);
  EXPECT_EQ(r.Result.Count, 6);
  std::string report;
  for (const std::string &t : expected)
    report += t + "\r\n";
  EXPECT_EQ(TSurrogateFiles::Message(r.Result), "6 surrogate sequence files created: \r\n\r\n" + report);
  EXPECT_EQ(r.Status.Texts[0], (std::vector<std::string>{"Generating Surrogates"}));
  EXPECT_EQ(r.Status.Texts[1], (std::vector<std::string>{"From a.txt", "From b.txt"}));
  EXPECT_EQ(r.Status.Texts[2].back(), "To b_3.txt");
}

TEST(SurrogateFiles, SurrogatesKeepLengthAndSymbolsAndDiffer) {
  TTempDir dir;
  std::string acgt;
  for (int i = 0; i < 125; ++i)
    acgt += "ACGT";
  std::string lines;
  for (int i = 0; i < 50; ++i)
    lines += "ACGTACGT\r\n";
  // Both texts hold 500 bytes, 125 times 4 and 50 times 10. The Control set also excludes CR and
  // LF, which takes 2 bytes from each of the 50 lines and leaves 400.
  struct {
    std::string Text;
    TCharacterSet Set;
    std::set<char> Symbols;
    std::size_t Length;
  } cases[] = {
      {acgt, TCharacterSet::ControlExceptCrLf, {'A', 'C', 'G', 'T'}, 500},
      {lines, TCharacterSet::ControlExceptCrLf, {'A', 'C', 'G', 'T', '\r', '\n'}, 500},
      {lines, TCharacterSet::Control, {'A', 'C', 'G', 'T'}, 400},
  };
  for (const auto &c : cases) {
    TRun r;
    run(r, {dir.Write("s.txt", c.Text)}, c.Set, 5, dir.Path());
    ASSERT_EQ(r.Registered.size(), 5u);
    std::set<std::string> distinct;
    for (const std::string &file : r.Registered) {
      std::string text = TTempDir::Read(file);
      EXPECT_EQ(text.size(), c.Length);
      EXPECT_EQ(std::set<char>(text.begin(), text.end()), c.Symbols);
      distinct.insert(text);
    }
    // The surrogates are random, but with this many symbols two equal ones are too unlikely to
    // matter.
    EXPECT_EQ(distinct.size(), 5u);
  }
}

TEST(SurrogateFiles, EmptyMissingAndUnwritable) {
  TTempDir dir;
  TScriptedUserInterface ui;
  {
    TRun r;
    // An empty source is no error: it still yields the requested number of files, each empty and
    // each counted.
    run(r, {dir.Write("e.txt", "")}, TCharacterSet::ControlExceptCrLf, 2, dir.Path());
    EXPECT_EQ(r.Result.Count, 2);
    EXPECT_EQ(r.Registered.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir.File("e_2.txt")));
    EXPECT_EQ(TTempDir::Read(dir.File("e_2.txt")), "");
  }
  {
    TRun r;
    std::string gone = dir.File("gone.txt");
    // The two failures are reported differently: a source that cannot be loaded gives one line,
    // while a target that cannot be opened gives one line per surrogate. The run goes on after
    // each, and the absent folder is not created.
    run(r, {gone, dir.Write("a.txt", "AC")}, TCharacterSet::ControlExceptCrLf, 2, dir.File("nofolder"));
    EXPECT_EQ(r.Result.Count, 0);
    EXPECT_TRUE(r.Registered.empty());
    EXPECT_EQ(TSurrogateFiles::Message(r.Result),
              "0 surrogate sequence files created: \r\n\r\nCouldn't load " + gone + "\r\nIO Error 2 in " +
                  dir.File("nofolder/a_1.txt") + "\r\nIO Error 2 in " + dir.File("nofolder/a_2.txt") +
                  "\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("nofolder")));
  }
}

// The dialog's Preserve choice reaches the files: pairs keep every pair
// count, and a source too short for them is reported with no file.
TEST(SurrogateFiles, PairsAreKeptAndTooShortSourcesReported) {
  TTempDir dir;
  const std::string text = "ABBABAAABBBABABBAAAB";
  TRun r;
  run(r, {dir.Write("long.txt", text), dir.Write("short.txt", "AB")}, TCharacterSet::None, 2, dir.Path(),
      TPreserve::Pairs);
  EXPECT_EQ(r.Result.Count, 2);
  // Collects the overlapping pairs with their counts, so "ABBA" gives AB, BB and BA. Comparing
  // multisets ignores where a pair stands but notices if it occurs once more or less. Writing the
  // bound as i + 1 keeps an empty text from wrapping around.
  auto pairs = [](const std::string &t) {
    std::multiset<std::string> counts;
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      counts.insert(t.substr(i, 2));
    return counts;
  };
  for (const std::string &file : r.Registered)
    EXPECT_EQ(pairs(TTempDir::Read(file)), pairs(text)) << file;
  // The short source adds a line to the report but does not stop the run, so the count of 2 comes
  // from long.txt alone.
  EXPECT_NE(r.Result.Report.find(
                dir.File("short.txt") +
                ": 2 symbols are too few for \"Pairs and Symbols\" surrogates (at least 3 needed)"),
            std::string::npos)
      << r.Result.Report;
  EXPECT_FALSE(std::filesystem::exists(dir.File("short_1.txt")));
}

} // namespace
