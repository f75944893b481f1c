// SPDX-License-Identifier: MIT
#include "matrix/MatrixText.h"
#include "matrix/PhylipText.h"
#include "matrix/TextGrid.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line end falling on the edge of the reader's 64 KiB blocks, CR in one
// block and LF in the next.
std::string acrossBlocks(const std::string &head, const std::string &end) {
  // The padding brings the text to 65535 characters, so the first character of `end` takes offset
  // 65535, the last byte of a 65536-byte block, and the second opens the next block. `head` must
  // be shorter than 65535, as the unsigned subtraction would wrap otherwise.
  std::string text = head;
  text += std::string(65535 - text.size(), ' ');
  return text + end;
}

// The file readers against reading the whole text: the same names, the same
// triangle bit for bit, the same refusal.
TEST(MatrixFileReaders, PhylipFileReadsAsItsWholeText) {
  // No outcome is listed beside the texts: ParsePhylip decides for each whether it is accepted and
  // with what error, so a new shape can be added as a text alone.
  const std::string texts[] = {"    3\nHomo sap  0 0.1 0.2\nPan       0.1 0 0.3\nGorilla   0.2 0.3 0\n",
                               "3\r\nHomo_sapiens_long\r\nPan_troglodytes 0.1\r\nGorilla 0.2 0.3\r\n",
                               "3\ra 0 1\r  2\rb 1 0\r3\rc 2 3 0",
                               "2\n\n  \na 0 1e-3\nb 1E+2 0\n\n",
                               "2\na -0.5 +7\nb .5 0\n",
                               acrossBlocks("2\na 0 1", "\r\nb 1 0\r\n"),
                               acrossBlocks("2\na 0", "\r\n1\r\nb 1 0\n"),
                               "",
                               "three\na\n",
                               "2\na 0 x\nb 1 0\n",
                               "2\na 0 1e999\nb 1 0\n",
                               "3\na 0 1 2\nb 1 0\n",
                               "2\na\n",
                               "1\na 0\nb 0\n"};
  TTempDir folder;
  for (const std::string &text : texts) {
    const std::string file = folder.Write("m.phy", text);
    TRecPhylipMatrix matrix;
    std::string expectedError, error;
    const bool expected = ParsePhylip(text, matrix, expectedError);
    std::vector<std::string> names;
    std::vector<double> lower;
    const int read = ReadPhylipLower(file, names, lower, error);
    // Some texts are padded to 64 KiB, so a failure quotes 40 characters at most; the empty text
    // gives an empty trace.
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(read, expected ? 0 : -1);
    // An accepted file must leave the error empty, and a refused one must carry the very message
    // ParsePhylip gives.
    EXPECT_EQ(error, expected ? std::string() : expectedError);
    if (expected) {
      EXPECT_EQ(names, matrix.Names);
      EXPECT_EQ(lower, PhylipLower(matrix));
    }
  }
  std::vector<std::string> names;
  std::vector<double> lower;
  std::string error;
  // Trouble with the file itself is told apart from a refused text: a refusal returns -1, while a
  // folder given as the file returns the errno value EISDIR. For a missing file only a result
  // other than 0 is asked for.
  EXPECT_NE(ReadPhylipLower(folder.File("missing.phy"), names, lower, error), 0);
  EXPECT_EQ(ReadPhylipLower(folder.Path(), names, lower, error), EISDIR);
}

// Here the expected result takes the long way, through a TTextGrid and GridToPhylip with "." as
// the separator, while ReadMatrixLower works from the file alone. It has no error text to compare,
// so a refusal is judged by the cell it points to.
TEST(MatrixFileReaders, MatrixFileReadsAsItsGrid) {
  const std::string texts[] = {"Demo\tA\tB\tC\r\nA\t0\t1\t2\r\nB\t1\t0\t3\r\nC\t2\t3\t0\r\n",
                               "x A B\nA\nB 0.5\nC 1 2 junk-above-the-diagonal\n",
                               "t\ra\rb\t\rc\t1\t\r",
                               "t\n\nb\t4\n\n",
                               "t\nA\nB\t 2 \nC\t1e-5\t-3\n",
                               acrossBlocks("t\nA\nB\t1", "\r\nC\t2\t3\r\n"),
                               "t\nA\nB\tx\nC\t1\ty\n",
                               "t\nA\nB\t\nC\t1,5\t2\n",
                               "t",
                               ""};
  TTempDir folder;
  for (const std::string &text : texts) {
    const std::string file = folder.Write("m.txt", text);
    TTextGrid grid;
    ReadMatrixText(grid, text);
    std::vector<std::string> expectedNames, names;
    std::vector<double> expectedLower, lower;
    int expectedCol = 0, expectedRow = 0, col = 0, row = 0;
    const bool expected = GridToPhylip(grid, ".", expectedNames, expectedLower, expectedCol, expectedRow);
    const int read = ReadMatrixLower(file, names, lower, col, row);
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(read, expected ? 0 : -1);
    if (expected) {
      EXPECT_EQ(names, expectedNames);
      EXPECT_EQ(lower, expectedLower);
    } else {
      // Column and row count only after a refusal; what they hold after a successful read is left
      // open.
      EXPECT_EQ(col, expectedCol);
      EXPECT_EQ(row, expectedRow);
    }
  }
}

} // namespace
