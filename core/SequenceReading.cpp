// SPDX-License-Identifier: MIT
#include "core/SequenceReading.h"

#include "core/Globals.h"

#include <zlib.h>

#include <array>

namespace {

// Turns the bytes of a sequence file into records of symbols. The raw character sets take the
// bytes as they stand, while the FASTA set first unpacks gzip and then reads the text as FASTQ, as
// split records or as one filtered whole. That second path builds a local list and hands it over
// only at the end, so a failure there leaves `sequences` empty.
bool isGzip(const std::string &bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// Every member of a gzip stream, decompressed.
bool gunzip(const std::string &bytes, std::string &plain, std::string &why) {
  z_stream stream{};
  // 16 + MAX_WBITS: the gzip wrapper, not zlib's.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    why = "cannot start zlib";
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::array<char, 65536> block;
  int result = Z_OK;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef *>(block.data());
    stream.avail_out = block.size();
    result = inflate(&stream, Z_NO_FLUSH);
    // Appended before the result is looked at, because the call that ends the stream can deliver
    // output too.
    plain.append(block.data(), block.size() - stream.avail_out);
    // A gzip file may be several members joined together. After a reset, inflate goes on at the
    // next unread byte and its output follows the earlier members' in the same text.
    if (result == Z_STREAM_END && stream.avail_in > 0) {
      inflateReset(&stream);
      continue;
    }
    // Z_OK with no input left still goes round again, as output may be pending. Once no progress
    // is possible inflate returns Z_BUF_ERROR, so data cut short end the loop.
    if (result != Z_OK)
      break;
  }
  inflateEnd(&stream);
  if (result == Z_STREAM_END)
    return true;
  why = result == Z_BUF_ERROR ? "the gzip data ends early" : "damaged gzip data";
  return false;
}

// The lines of a text without their CR LF or LF.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> result;
  std::size_t pos = 0;
  // A final line end adds no empty line: "a\r\nb\n" gives "a", moves pos to 3, gives "b" and stops
  // at 5.
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos)
      end = text.size();
    std::size_t stop = end;
    // On an empty line stop equals pos, and the byte before it belongs to the previous line or
    // lies before the text.
    if (stop > pos && text[stop - 1] == '\r')
      --stop;
    result.push_back(text.substr(pos, stop - pos));
    pos = end + 1;
  }
  return result;
}

// Takes the lines in groups of four and checks each group before storing its name and sequence.
// Records found before a broken one stay in `records`, so the caller must discard the list on
// false.
bool fastqRecords(const std::string &text, std::vector<TRecFastaRecord> &records, std::string &why) {
  const std::vector<std::string> all = lines(text);
  std::size_t count = all.size();
  while (count > 0 && all[count - 1].empty())
    --count;
  for (std::size_t i = 0; i < count; i += 4) {
    const std::string line = std::to_string(i + 1);
    if (all[i].empty() || all[i][0] != '@') {
      why = "FASTQ layout broken at line " + line + ": a record must begin with \"@\"";
      return false;
    }
    if (i + 3 >= count) {
      why = "FASTQ layout broken at line " + line + ": the record has fewer than four lines";
      return false;
    }
    if (all[i + 2].empty() || all[i + 2][0] != '+') {
      why = "FASTQ layout broken at line " + std::to_string(i + 3) +
            ": the third line of a record must begin with \"+\"";
      return false;
    }
    if (all[i + 3].size() != all[i + 1].size()) {
      why = "FASTQ layout broken at line " + std::to_string(i + 4) +
            ": the quality line is not as long as the sequence line";
      return false;
    }
    records.push_back({TrimBlanks(all[i].substr(1)), all[i + 1]});
  }
  return true;
}

// The bytes as the loader reads them: excluded bytes left out and, for
// FASTA, the lines that begin with ">" or ";" skipped.
std::string filtered(const std::string &bytes, const TByteSet &excluded) {
  std::string symbols;
  symbols.reserve(bytes.size());
  // The same states as in TSequence::addFastaBlock; the two must agree, or a file would give
  // different symbols here and there.
  bool lineStart = true, inHeader = false;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const bool lineEnd = b == '\n' || b == '\r';
    if (excluded.SkipHeaderLines) {
      if (inHeader) {
        inHeader = !lineEnd;
        lineStart = lineEnd;
        continue;
      }
      // The mark counts only at the start of a line: in ">x\nAC>G" the first line is skipped and
      // the second ">" is kept.
      if (lineStart && (b == '>' || b == ';')) {
        inHeader = true;
        continue;
      }
      lineStart = lineEnd;
    }
    if (!excluded.test(b))
      symbols += c;
  }
  return symbols;
}

// Case is folded before the letter is looked up in Drop, so with FoldCase a Drop of "N" removes
// "n" as well, while a lower-case letter in Drop matches nothing.
std::string sequenceLetters(const std::string &letters, const TRecSequenceReading &reading) {
  std::string result;
  result.reserve(letters.size());
  for (char c : letters) {
    if (reading.FoldCase && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    if (reading.Drop.find(c) == std::string::npos)
      result += c;
  }
  return result;
}

} // namespace

// The parts come in a fixed order, as in "charset=fasta fold-case drop=N records". FoldCase and
// Drop enter the key for the raw sets too, though ReadSequenceBytes ignores them there.
std::string TRecSequenceReading::Key() const {
  static const char *const names[] = {"default", "control", "none", "fasta"};
  std::string key = std::string("charset=") + names[static_cast<int>(Charset) % 4];
  if (FoldCase)
    key += " fold-case";
  if (!Drop.empty())
    key += " drop=" + Drop;
  if (SplitRecords)
    key += " records";
  return key;
}

bool ReadSequenceBytes(const std::string &fileName, const std::string &bytes,
                       const TRecSequenceReading &reading, std::vector<TRecFastaRecord> &sequences,
                       std::string &error) {
  sequences.clear();
  const TByteSet excluded = ExcludedBytes(reading.Charset);
  if (reading.Charset != TCharacterSet::Fasta) {
    // The raw sets read every byte as it is, compressed or not.
    if (reading.SplitRecords)
      sequences = SplitFastaRecords(bytes);
    else
      sequences.push_back({{}, filtered(bytes, excluded)});
    for (TRecFastaRecord &record : sequences) {
      record.Text = FastaRecordLetters(record, excluded);
      // The limit is the largest value of a 32-bit symbol count.
      if (record.Text.size() > 0xFFFFFFFFu) {
        error = "Sequence too long (more than 4294967295 symbols): " + fileName;
        return false;
      }
    }
    return true;
  }
  std::string plain;
  if (isGzip(bytes)) {
    std::string why;
    if (!gunzip(bytes, plain, why)) {
      error = "Cannot read " + fileName + ": " + why;
      return false;
    }
  }
  // A reference, so that an uncompressed file is not copied.
  const std::string &text = isGzip(bytes) ? plain : bytes;
  std::vector<TRecFastaRecord> records;
  // Tested after unpacking, so a compressed FASTQ file is recognised as well.
  if (!text.empty() && text[0] == '@') {
    std::string why;
    if (!fastqRecords(text, records, why)) {
      error = fileName + ": " + why;
      return false;
    }
  } else if (reading.SplitRecords) {
    records = SplitFastaRecords(text);
  } else {
    records.push_back({{}, filtered(text, excluded)});
  }
  for (TRecFastaRecord &record : records)
    record.Text = sequenceLetters(FastaRecordLetters(record, excluded), reading);
  for (const TRecFastaRecord &record : records)
    if (record.Text.size() > 0xFFFFFFFFu) {
      error = "Sequence too long (more than 4294967295 symbols): " + fileName;
      return false;
    }
  // FASTQ gives a record for each read even without SplitRecords; they are joined here, "AC" and
  // "GT" to "ACGT", to keep the promise of one nameless record.
  if (!reading.SplitRecords) {
    std::string all;
    for (const TRecFastaRecord &record : records)
      all += record.Text;
    records.assign(1, {{}, std::move(all)});
  }
  sequences = std::move(records);
  return true;
}
