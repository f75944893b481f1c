// SPDX-License-Identifier: MIT
#include "transform/AlphabetChange.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

// Tests how an alphabet is gathered from the bytes of source files, how old and new cells form a
// translation, and how translated files are written for each pair of source and alphabet. `code`
// spells the cell form that blanks and control bytes take: a zero byte, "#" and the decimal value,
// so a carriage return is the zero byte followed by "#13". The zero byte sets this form apart from
// a plain "#" symbol. Sources and targets live in a TTempDir, and names are collected through
// callbacks.
std::string code(int b) { return std::string(1, '\0') + "#" + std::to_string(b); }

TEST(AlphabetChange, OldAlphabetOfTwoFilesPutsCodeFormsFirstInTextOrder) {
  TTempDir dir;
  std::string a = dir.Write("a.txt", "ACGT\r\n");
  std::string b = dir.Write("b.txt", "TGCA\r\n# \t");
  std::string errors;
  EXPECT_EQ(TAlphabetChange::BuildOldAlphabet({a}, errors),
            (std::vector<std::string>{code(10), code(13), "A", "C", "G", "T"}));
  // Cells sort as texts and not by byte value: code(9) follows code(32) because '9' is greater
  // than '3', and the leading zero byte puts both before "#". Letters found in both files appear
  // once.
  EXPECT_EQ(TAlphabetChange::BuildOldAlphabet({a, b}, errors),
            (std::vector<std::string>{code(10), code(13), code(32), code(9), "#", "A", "C", "G", "T"}));
  EXPECT_EQ(errors, "");
}

TEST(AlphabetChange, MissingSourceIsReportedWhenTheAlphabetIsBuilt) {
  TTempDir dir;
  // The missing file is reported twice, in `errors` and as a message to the user; this object
  // catches the message. The other file still supplies its symbols.
  TScriptedUserInterface ui;
  std::string errors;
  auto cells = TAlphabetChange::BuildOldAlphabet({dir.File("gone.txt"), dir.Write("a", "xy")}, errors);
  EXPECT_EQ(cells, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(errors, "Couldn't load " + dir.File("gone.txt") + "\r\n");
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Sequence File not found: " + dir.File("gone.txt")}));
}

TEST(AlphabetChange, CellBytesAndSizes) {
  EXPECT_EQ(TAlphabetChange::OldSymbolText(0), code(0));
  EXPECT_EQ(TAlphabetChange::OldSymbolText(32), code(32));
  EXPECT_EQ(TAlphabetChange::OldSymbolText('#'), "#");
  EXPECT_EQ(TAlphabetChange::OldSymbolText(200), std::string(1, char(200)));
  // A cell must turn back into its byte in both forms. 200 and 255 show that a character with its
  // top bit set does not come back negative.
  for (int b : {0, 9, 13, 32, 33, 35, 200, 255})
    EXPECT_EQ(TAlphabetChange::OldSymbolByte(TAlphabetChange::OldSymbolText(b)), b);

  // The size is the length of the gathered text. In the last row "AB" is taken, "B" occurs in it
  // and is passed over, and "BA" does not occur in it, so "ABBA" gives 4. Empty cells add nothing.
  struct {
    std::vector<std::string> Row;
    int Size;
  } sizes[] = {{{}, 0},
               {{"", ""}, 0},
               {{"R", "Y", "R", "Y"}, 2},
               {{"A", "", "C", "A"}, 2},
               // A cell is known when its text occurs inside what was gathered.
               {{"AB", "B", "BA"}, 4}};
  for (const auto &c : sizes)
    EXPECT_EQ(TAlphabetChange::NewAlphabetSize(c.Row), c.Size);
}

TEST(AlphabetChange, TranslationKeepsOnlyReplacedBytes) {
  TTempDir dir;
  // Old and new rows pair up by position. In the first case A and G become R, C and T become Y,
  // and the empty cells drop the line end, so "GATTACA\r\n" gives "RRYYRYR". In the last case a
  // single cell replaces the line feed with a real line feed, and symbols past the end of the
  // short row are dropped.
  std::vector<std::string> old = {code(10), code(13), "A", "C", "G", "T"};
  struct {
    std::vector<std::string> Cells;
    std::string Source;
    std::string Expected;
  } cases[] = {
      {{"", "", "R", "Y", "R", "Y"}, "GATTACA\r\n", "RRYYRYR"},
      // A code form copied from the old row drops the symbol; only the first
      // character of a longer cell counts; a byte outside the old row goes.
      {{code(10), code(13), "A", "CX", "", "T"}, "GATTACA\r\nN", "ATTACA"},
      {{"\n"}, "A\nA\n", "\n\n"},
  };
  // Both file names are used again in each round, so the target must be replaced completely for
  // the comparison to hold.
  for (const auto &c : cases) {
    std::string source = dir.Write("s.txt", c.Source);
    ASSERT_TRUE(TAlphabetChange::TranslateFile(source, dir.File("t.txt"),
                                               TAlphabetChange::BuildTranslation(old, c.Cells)));
    EXPECT_EQ(TTempDir::Read(dir.File("t.txt")), c.Expected);
  }
}

TEST(AlphabetChange, TwoSourcesTimesThreeAlphabetsWriteAndRegisterSix) {
  TTempDir dir;
  std::vector<std::string> sources = {dir.Write("a.txt", "AC"), dir.Write("b.txt", "CA")};
  // N1 turns A into x and C into y, N2 turns A into y and drops C, and N3 drops A and turns C into
  // z. "AC" therefore gives "xy", "y" and "z", and "CA" gives "yx", "y" and "z".
  std::vector<TAlphabetChange::TRecAlphabet> alphabets = {
      {"N1", {"x", "y"}}, {"N2", {"y", ""}}, {"N3", {"", "z"}}};
  std::vector<std::string> registered;
  std::string errors = TAlphabetChange::WriteNewAlphabets(
      sources, {"A", "C"}, alphabets,
      [&](std::size_t i, std::size_t r) { return dir.File(alphabets[r].Name + "_" + std::to_string(i)); },
      [&](const std::string &t) { registered.push_back(t); });
  EXPECT_EQ(errors, "");
  // All alphabets of the first source come before those of the second.
  EXPECT_EQ(registered, (std::vector<std::string>{dir.File("N1_0"), dir.File("N2_0"), dir.File("N3_0"),
                                                  dir.File("N1_1"), dir.File("N2_1"), dir.File("N3_1")}));
  const char *contents[] = {"xy", "y", "z", "yx", "y", "z"};
  for (std::size_t k = 0; k < registered.size(); ++k)
    EXPECT_EQ(TTempDir::Read(registered[k]), contents[k]);
}

TEST(AlphabetChange, FailedPairsGiveErrorLinesAndAreStillRegistered) {
  TTempDir dir;
  std::string gone = dir.File("gone.txt");
  std::string good = dir.Write("a.txt", "AC");
  std::vector<std::string> registered;
  // The first pair fails on its source, the second on its target, since the folder "missing" was
  // never created. One failure does not stop the next pair.
  std::string errors = TAlphabetChange::WriteNewAlphabets(
      {gone, good}, {"A", "C"}, {{"N", {"x", "y"}}},
      [&](std::size_t i, std::size_t) { return i == 0 ? dir.File("out0") : dir.File("missing/out1"); },
      [&](const std::string &t) { registered.push_back(t); });
  EXPECT_EQ(errors, "File error changing alphabet from \"" + gone + "\" to \"" + dir.File("out0") +
                        "\"\r\nFile error changing alphabet from \"" + good + "\" to \"" +
                        dir.File("missing/out1") + "\"\r\n");
  EXPECT_EQ(registered.size(), 2u);
  // A source that cannot be read must not leave an empty target behind.
  EXPECT_FALSE(std::ifstream(dir.File("out0")).good());
}

} // namespace
