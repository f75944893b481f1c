// SPDX-License-Identifier: MIT
// The reading of sequence files: raw sets byte for byte, FASTA letters with
// case folding and dropped letters, gzip members and the FASTQ layout.

#include "core/SequenceReading.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// Feeds byte strings to ReadSequenceBytes and compares the record names and texts, or the error,
// that come back. gzip() compresses input in memory and fasta() builds the reading options, so
// that one table row can state a whole case. The name "f" stands for a file name and reappears in
// the expected errors. The last test checks that readings with different options also have
// different keys.
std::string gzip(const std::string &text) {
  z_stream stream{};
  // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer in place of its own wrapper.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // compressBound allows for the zlib wrapper; the 32 extra bytes make room for the longer gzip
  // one, so that a single deflate call with Z_FINISH can reach the end of the stream.
  std::string out(compressBound(static_cast<uLong>(text.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // Cuts off the unused zero bytes, which would otherwise follow the gzip member as stray data.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TRecSequenceReading fasta(bool foldCase = false, const std::string &drop = {}, bool records = false) {
  TRecSequenceReading reading;
  reading.Charset = TCharacterSet::Fasta;
  reading.FoldCase = foldCase;
  reading.Drop = drop;
  reading.SplitRecords = records;
  return reading;
}

TEST(SequenceReading, EveryReadingGivesItsSymbols) {
  const std::string genome = ">chr1 x\nACGTnnac\r\n>chr2\nGG-TA\n";
  const struct {
    const char *Name;
    std::string Bytes;
    TRecSequenceReading Reading;
    // One entry for each record; without SplitRecords the whole input is one record with an empty
    // name.
    std::vector<std::string> Names, Texts;
  } cases[] = {
      {"raw default keeps headers and line ends", "ab\tc\r\n", TRecSequenceReading(), {""}, {"abc\r\n"}},
      {"raw none keeps gzip bytes",
       gzip("AC"),
       [] {
         TRecSequenceReading r;
         r.Charset = TCharacterSet::None;
         return r;
       }(),
       {""},
       {gzip("AC")}},
      {"fasta letters", genome, fasta(), {""}, {"ACGTnnacGG-TA"}},
      {"fold case", genome, fasta(true), {""}, {"ACGTNNACGG-TA"}},
      {"fold case then drop", genome, fasta(true, "N-"), {""}, {"ACGTACGGTA"}},
      {"records", genome, fasta(false, "-", true), {"chr1 x", "chr2"}, {"ACGTnnac", "GGTA"}},
      {"gzip", gzip(genome), fasta(true), {""}, {"ACGTNNACGG-TA"}},
      {"two gzip members",
       gzip(">a\nAC\n") + gzip(">b\nGT\n"),
       fasta(false, {}, true),
       {"a", "b"},
       {"AC", "GT"}},
      {"fastq with CR LF",
       "@r1 one\r\nACGT\r\n+\r\nIIII\r\n@r2\nacg\n+r2\nIII\n",
       fasta(true, {}, true),
       {"r1 one", "r2"},
       {"ACGT", "ACG"}},
      {"gzip fastq", gzip("@r1\nAC\n+\nII\n"), fasta(), {""}, {"AC"}},
  };
  for (const auto &c : cases) {
    std::vector<TRecFastaRecord> sequences;
    std::string error;
    ASSERT_TRUE(ReadSequenceBytes("f", c.Bytes, c.Reading, sequences, error)) << c.Name << ": " << error;
    std::vector<std::string> names, texts;
    for (const TRecFastaRecord &s : sequences) {
      names.push_back(s.Name);
      texts.push_back(s.Text);
    }
    EXPECT_EQ(names, c.Names) << c.Name;
    EXPECT_EQ(texts, c.Texts) << c.Name;
  }
}

TEST(SequenceReading, BrokenInputsAreReportedNotGuessedAt) {
  const struct {
    const char *Name;
    std::string Bytes, Error;
  } cases[] = {
      {"quality too short", "@r1\nACGT\n+\nIII\n", "f: FASTQ layout broken at line 4"},
      {"no plus line", "@r1\nACGT\nIIII\n@r2\n", "f: FASTQ layout broken at line 3"},
      {"cut record", "@r1\nACGT\n+\nIIII\n@r2\nAC\n", "f: FASTQ layout broken at line 5"},
      {"cut gzip", gzip(">a\nACGTACGT\n").substr(0, 12), "Cannot read f: the gzip data ends early"},
      {"damaged gzip", std::string("\x1f\x8b\x08\x00garbage-garbage", 19),
       "Cannot read f: damaged gzip data"},
  };
  for (const auto &c : cases) {
    std::vector<TRecFastaRecord> sequences;
    std::string error;
    EXPECT_FALSE(ReadSequenceBytes("f", c.Bytes, fasta(), sequences, error)) << c.Name;
    // rfind from position 0 can match only at the start, so Error is a prefix and the message may
    // go on after it.
    EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Name << ": " << error;
  }
}

TEST(SequenceReading, KeysTellReadingsApart) {
  const std::vector<TRecSequenceReading> readings = {
      {}, fasta(), fasta(true), fasta(false, "N"), fasta(true, "N"), fasta(false, {}, true)};
  // Compares every pair once: 6 readings make 15 pairs.
  for (std::size_t i = 0; i < readings.size(); ++i)
    for (std::size_t j = i + 1; j < readings.size(); ++j)
      EXPECT_NE(readings[i].Key(), readings[j].Key()) << i << " " << j;
}

} // namespace
