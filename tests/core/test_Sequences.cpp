// SPDX-License-Identifier: MIT
#include "core/Sequences.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Widens the stored 16-bit indices to int, so that expected lists can be plain int vectors such as
// {0, 1, 1, 0}.
std::vector<int> indices(const TSequence &s) {
  const std::vector<std::uint16_t> values = s.Symbols.Values();
  return {values.begin(), values.end()};
}

// One file and what loading it must give. `bytes` is the raw content and `set` names the bytes to
// drop; `count` is how many symbols remain. `alphabet` lists the distinct ones in order of first
// appearance, and `symbols` holds indices into it. With the default set, "a\tb\x01a" keeps a, b,
// a: count 3, alphabet "ab", symbols {0, 1, 0}.
struct LoadCase {
  const char *name;
  std::string bytes;
  TCharacterSet set;
  std::uint32_t count;
  std::string alphabet;
  std::vector<int> symbols;
};

// The case's name, never its bytes, in the test list.
void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

// Past the first block the file is read in: a symbol seen only there,
// between excluded bytes.
LoadCase newSymbolPastTheFirstBlock() {
  // The run of x ends three bytes past 65536, so the tab, y, \x01 and last x all lie beyond the
  // first block. Only y and x of these four are kept, hence a count of first + 2 = 65541.
  const std::size_t first = 65536 + 3;
  LoadCase c{"NewSymbolPastTheFirstBlock",
             std::string(first, 'x') + "\ty\x01x",
             TCharacterSet::ControlExceptCrLf,
             static_cast<std::uint32_t>(first + 2),
             "xy",
             std::vector<int>(first, 0)};
  // y is new and takes the next index, 1; the x after it must find its old index 0 again.
  c.symbols.push_back(1);
  c.symbols.push_back(0);
  return c;
}

// A FASTA file read in blocks: a header line that begins at the last byte
// of the first block and ends past it in a CR LF, a ">" inside a line, and
// a ";" line.
LoadCase fastaAcrossBlocks() {
  // 65534 A's put the line feed at offset 65534 and the ">" at 65535, the last byte of the block.
  // The reader must remember across the boundary that it is inside a header: any G in the alphabet
  // would mean it forgot.
  const std::size_t first = 65536 - 2;
  LoadCase c{"FastaAcrossBlocks",
             std::string(first, 'A') + "\n>" + std::string(10, 'G') + "\r\nTT>T\n;x\nC",
             TCharacterSet::Fasta,
             static_cast<std::uint32_t>(first + 5),
             "AT>C",
             std::vector<int>(first, 0)};
  // T, T, >, T, C: the ">" in mid-line is an ordinary symbol with index 2, and the ";x" line adds
  // nothing.
  for (int k : {1, 1, 2, 1, 3})
    c.symbols.push_back(k);
  return c;
}

class SequenceLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SequenceLoad, ReadsSymbolsAlphabetAndCounts) {
  const LoadCase &c = GetParam();
  TTempDir dir;
  TScriptedUserInterface ui;
  std::string file = dir.Write("seq.txt", c.bytes);
  TSequence s;
  s.SetExcluded(ExcludedBytes(c.set));
  ASSERT_TRUE(s.LoadFromFile(file));
  EXPECT_EQ(s.Count, c.count);
  EXPECT_EQ(s.GetAlphabet(), c.alphabet);
  EXPECT_EQ(s.AlphabetSize, c.alphabet.size());
  EXPECT_EQ(indices(s), c.symbols);
  EXPECT_EQ(s.FileNames, file);
  EXPECT_EQ(s.GetText().size(), c.count);
  // Tallied from the expected indices, not from the sequence: {0, 1, 0} gives counts {2, 1}.
  std::vector<std::uint32_t> counts(s.AlphabetSize, 0);
  for (int k : c.symbols)
    ++counts[static_cast<std::size_t>(k)];
  EXPECT_EQ(s.Counts, counts);
  EXPECT_TRUE(ui.Events.empty());
  // The same bytes from memory, behind what is there, make the same symbols.
  TSequence fromText;
  // The leading "A" takes index 0, so later indices may differ from those of the file; texts are
  // compared instead. In the FASTA case the added text opens with ">h1", which must count as the
  // start of a line although "A" stands before it.
  fromText.SetExcluded(ExcludedBytes(c.set));
  fromText.LoadFromString("A");
  ASSERT_TRUE(fromText.AddText(c.bytes));
  EXPECT_EQ(fromText.GetText(), "A" + s.GetText());
  EXPECT_EQ(fromText.Count, c.count + 1);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. The literal with \x01 is split because "\x01a" would be one hex escape, and the
// one with a zero byte needs its length 5 given, or it would end after "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceLoad,
    ::testing::Values(LoadCase{"Empty", "", TCharacterSet::ControlExceptCrLf, 0, "", {}},
                      LoadCase{"AcgtCrLfDefault",
                               "ACGT\r\n",
                               TCharacterSet::ControlExceptCrLf,
                               6,
                               "ACGT\r\n",
                               {0, 1, 2, 3, 4, 5}},
                      LoadCase{
                          "AcgtCrLfControl", "ACGT\r\n", TCharacterSet::Control, 4, "ACGT", {0, 1, 2, 3}},
                      LoadCase{"TabDroppedByDefault",
                               "a\tb\x01"
                               "a",
                               TCharacterSet::ControlExceptCrLf,
                               3,
                               "ab",
                               {0, 1, 0}},
                      LoadCase{"NoneKeepsControls",
                               std::string("a\0b\x7f\xff", 5),
                               TCharacterSet::None,
                               5,
                               std::string("a\0b\x7f\xff", 5),
                               {0, 1, 2, 3, 4}},
                      LoadCase{"FastaSkipsHeaderLines",
                               ">h1 ACGT\r\nAC GT\n;note\nTA\n",
                               TCharacterSet::Fasta,
                               6,
                               "ACGT",
                               {0, 1, 2, 3, 3, 0}},
                      newSymbolPastTheFirstBlock(), fastaAcrossBlocks()),
    [](const auto &info) { return std::string(info.param.name); });

// The second file reuses the indices of the first: b is 0 and a is 1, so "ab" adds 1, 0.
TEST(Sequence, AppendedFilesShareOneAlphabet) {
  TTempDir dir;
  std::string first = dir.Write("ba.txt", "ba");
  std::string second = dir.Write("ab.txt", "ab");
  TSequence s;
  ASSERT_TRUE(s.LoadFromFile(first));
  ASSERT_TRUE(s.AddFile(second));
  EXPECT_EQ(s.GetAlphabet(), "ba");
  EXPECT_EQ(indices(s), (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(s.Counts, (std::vector<std::uint32_t>{2, 2}));
  EXPECT_EQ(s.FileNames, first + "\r\n" + second);
}

TEST(Sequence, AllByteValuesAreSymbols) {
  TTempDir dir;
  std::string bytes;
  // Counting down makes index and byte value differ: byte 255 gets index 0 and byte 0 gets index
  // 255.
  for (int b = 255; b >= 0; --b)
    bytes += static_cast<char>(b);
  TSequence s;
  s.SetExcluded(ExcludedBytes(TCharacterSet::None));
  ASSERT_TRUE(s.LoadFromFile(dir.Write("all.bin", bytes + bytes)));
  EXPECT_EQ(s.AlphabetSize, 256);
  EXPECT_EQ(s.Count, 512u);
  EXPECT_EQ(s.GetAlphabet(), bytes);
  EXPECT_EQ(s.GetText(), bytes + bytes);
  // Position 256 starts the second copy, so the indices begin again at 0 and end at 255.
  EXPECT_EQ(s.Symbols[256], 0);
  EXPECT_EQ(s.Symbols[511], 255);
  // Every byte value still takes one byte a symbol.
  EXPECT_FALSE(s.Symbols.Wide());
  EXPECT_EQ(s.Symbols.Bytes().size(), 512u);
  // Entropy is relative to the alphabet size, so 256 equally frequent symbols give 1, not 8 bits.
  EXPECT_NEAR(s.Entropy(), 1.0, 1e-12);
}

TEST(Sequence, MissingFileOrFolderIsReportedAndClears) {
  TTempDir dir;
  TScriptedUserInterface ui;
  TSequence s;
  s.LoadFromString("xyz");
  // A folder gets the same message as a missing file. Only the first round starts with "xyz"
  // loaded, so that round shows the clearing.
  for (const std::string &name : {dir.File("missing.txt"), dir.Path()}) {
    EXPECT_FALSE(s.LoadFromFile(name)) << name;
    ShowFailure(s.Failure);
    EXPECT_EQ(s.Count, 0u);
    EXPECT_TRUE(s.FileNames.empty());
  }
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Sequence File not found: " + dir.File("missing.txt"),
                                                     "Sequence File not found: " + dir.Path()}));
}

// Unlike LoadFromFile, which clears first, a failed AddFile leaves both the symbols and the file
// names alone.
TEST(Sequence, AddFileOfMissingFileKeepsWhatWasLoaded) {
  TTempDir dir;
  TScriptedUserInterface ui;
  TSequence s;
  ASSERT_TRUE(s.LoadFromFile(dir.Write("a.txt", "abc")));
  EXPECT_FALSE(s.AddFile(dir.File("gone.txt")));
  ShowFailure(s.Failure);
  EXPECT_EQ(s.GetText(), "abc");
  EXPECT_EQ(s.FileNames, dir.File("a.txt"));
  EXPECT_EQ(ui.Messages().size(), 1u);
}

// Root reads every file, so the load runs as an unprivileged user.
TEST(Sequence, UnreadableFileIsReported) {
  TTempDir dir;
  std::string file = dir.Write("locked.txt", "abc");
  ::chmod(dir.Path().c_str(), 0755);
  ::chmod(file.c_str(), 0);
  // The outcome comes back as one string, so success, count and message are packed together and
  // checked outside. The folder is opened to others beforehand, so that the refusal comes from the
  // file's own mode.
  const std::string outcome = RunUnprivileged(dir.Path(), [&] {
    TScriptedUserInterface ui;
    TSequence s;
    const bool loaded = s.LoadFromFile(file);
    ShowFailure(s.Failure);
    const std::vector<std::string> messages = ui.Messages();
    return std::string(loaded ? "true" : "false") + " " + std::to_string(s.Count) + " " +
           (messages.size() == 1 ? messages[0] : std::to_string(messages.size()) + " messages");
  });
  // An existing file that cannot be read still returns true, with no symbols; the caller learns of
  // the error from Failure, not from the result.
  EXPECT_EQ(outcome, "true 0 Cannot read " + file + ": Permission denied");
}

// Indices follow first appearance (m, i, s, p), so loading the text again must number the symbols
// alike. Text from memory leaves no file name.
TEST(Sequence, LoadFromStringRebuildsTheSameSequence) {
  TSequence a;
  a.LoadFromString("mississippi");
  TSequence b;
  b.LoadFromString(a.GetText());
  EXPECT_EQ(b.Alphabet, a.Alphabet);
  EXPECT_EQ(b.Counts, a.Counts);
  EXPECT_EQ(b.Symbols, a.Symbols);
  EXPECT_EQ(a.GetAlphabet(), "misp");
  EXPECT_TRUE(a.FileNames.empty());
}

// Shannon entropy divided by its maximum for the alphabet: "abcd" has 2 bits of a possible 2, so
// 1, while "aaab" has 0.811 of 1. Empty text and a single symbol, where that maximum is 0, must
// give 0.
TEST(Sequence, EntropyValues) {
  struct Case {
    const char *text;
    double entropy;
  } cases[] = {
      {"", 0.0},    {"aaaa", 0.0}, {"aabb", 1.0}, {"aaab", 0.811278124459133}, {"AAB", 0.918295834054489},
      {"abcd", 1.0}};
  for (const Case &c : cases) {
    TSequence s;
    s.LoadFromString(c.text);
    EXPECT_NEAR(s.Entropy(), c.entropy, 1e-12) << c.text;
  }
}

// Checks length and letters, not how often each letter occurs. With 1000 symbols of two kinds, two
// equal texts by chance are practically impossible.
TEST(Sequence, RandomTextKeepsLengthAndAlphabetAndDiffersFromCallToCall) {
  TSequence s;
  std::string text(1000, 'a');
  for (std::size_t i = 0; i < text.size(); i += 2)
    text[i] = 'b';
  s.LoadFromString(text);
  std::string first = s.RandomText();
  std::string second = s.RandomText();
  EXPECT_EQ(first.size(), 1000u);
  EXPECT_EQ(first.find_first_not_of("ab"), std::string::npos);
  EXPECT_NE(first.find('a'), std::string::npos);
  EXPECT_NE(first.find('b'), std::string::npos);
  EXPECT_NE(first, second);

  // With no symbols to draw from, the result is empty text.
  TSequence empty;
  EXPECT_EQ(empty.RandomText(), "");
}

} // namespace
