// SPDX-License-Identifier: MIT
#include "core/Sequences.h"

#include "core/Globals.h"
#include "core/Prefault.h"
#include "core/Random.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// Loads files and strings as indices into a growing alphabet, and computes texts and entropy from
// them. ReadFile passes a file on in blocks, and addBlock turns each block into symbols while
// keeping Alphabet, Counts, IndexOf, AlphabetSize and Count in step; the other methods rely on
// that agreement. Excluded acts only on bytes added after it is set, so set it before loading.
// Clear leaves it as it is.
const char *CharacterSetCaption(TCharacterSet set) {
  switch (set) {
  case TCharacterSet::ControlExceptCrLf: return "Control Codes (0..31) except Cr & Lf";
  case TCharacterSet::Control: return "Control Codes (0..31)";
  case TCharacterSet::None: return "None (use all ASCII characters)";
  case TCharacterSet::Fasta: return "FASTA (sequence letters only)";
  }
  return "";
}

// The match is exact, case included; for an unknown name `set` keeps its value.
bool CharacterSetFromName(const std::string &name, TCharacterSet &set) {
  static const struct {
    const char *Name;
    TCharacterSet Set;
  } names[] = {{"default", TCharacterSet::ControlExceptCrLf},
               {"control", TCharacterSet::Control},
               {"none", TCharacterSet::None},
               {"fasta", TCharacterSet::Fasta}};
  for (const auto &entry : names)
    if (name == entry.Name) {
      set = entry.Set;
      return true;
    }
  return false;
}

TByteSet ExcludedBytes(TCharacterSet set) {
  TByteSet excluded;
  if (set == TCharacterSet::None)
    return excluded;
  if (set == TCharacterSet::Fasta) {
    // Line ends and blanks only lay out a FASTA file, so they are dropped between the letters.
    for (std::uint8_t b : {'\t', '\n', '\r', ' '})
      excluded.set(b);
    excluded.SkipHeaderLines = true;
    return excluded;
  }
  for (int b = 0; b < 32; ++b)
    excluded.set(b);
  if (set == TCharacterSet::ControlExceptCrLf) {
    // LF (10) and CR (13) were excluded with the rest of 0..31 and are put back as symbols.
    excluded.reset(10);
    excluded.reset(13);
  }
  return excluded;
}

TSequence::TSequence() { std::memset(IndexOf, 0, sizeof IndexOf); }

// Counts one occurrence and returns the alphabet index; Symbols and Count are left to the caller.
// IndexOf holds the index plus one: the first new byte stores 1 and returns 0, and the same byte
// again finds 1 and returns 0.
std::uint16_t TSequence::AddSymbol(std::uint8_t b) {
  std::uint16_t k = IndexOf[b];
  if (k != 0) {
    ++Counts[k - 1];
    return k - 1;
  }
  Alphabet.push_back(b);
  Counts.push_back(1);
  IndexOf[b] = ++AlphabetSize;
  return AlphabetSize - 1;
}

void TSequence::Clear() {
  Symbols.clear();
  Alphabet.clear();
  Counts.clear();
  FileNames.clear();
  Count = 0;
  Failure.reset();
  AlphabetSize = 0;
  std::memset(IndexOf, 0, sizeof IndexOf);
}

std::string SequenceReadMessage(const std::string &fileName, int error) {
  switch (error) {
  case ENOENT:
  case ENOTDIR:
  case EISDIR: return "Sequence File not found: " + fileName;
  // A device never ends (/dev/zero) or waits for input; a pipe nobody
  // writes to would wait for ever.
  case ENODEV: return "Not a sequence file (a device): " + fileName;
  case ESPIPE: return "Not a sequence file (a pipe): " + fileName;
  }
  return "Cannot read " + fileName + ": " + std::strerror(error);
}

// These errors leave the sequence untouched. Others, such as a read error or the error 0 of a file
// that is too long, count as a file read in part.
bool SequenceFileWasRefused(const TFailure &failure) {
  switch (failure.Error) {
  case ENOENT:
  case ENOTDIR:
  case EISDIR:
  case ENODEV:
  case ESPIPE:
  case ENOMEM: return true;
  }
  return false;
}

bool TSequence::AddFile(const std::string &fileName) {
  Failure = ReadFile(fileName);
  return !Failure || !SequenceFileWasRefused(*Failure);
}

TOutcome TSequence::ReadFile(const std::string &fileName) {
  int fd = -1;
  struct stat info {};
  if (TOutcome failed = OpenForReading(fileName, fd, info)) {
    const TFailure failure = FailureOf(failed->Error, SequenceReadMessage(fileName, failed->Error));
    // An input error still counts the file as read, with nothing in it.
    if (!SequenceFileWasRefused(failure))
      appendFileName(fileName);
    return failure;
  }
  // What the sequence was before this file, to fall back to when memory
  // runs out part way.
  const auto alphabetBefore = Alphabet;
  const auto countsBefore = Counts;
  const std::uint16_t sizeBefore = AlphabetSize;
  const std::uint32_t countBefore = Count;
  std::uint16_t indexBefore[256];
  std::memcpy(indexBefore, IndexOf, sizeof IndexOf);
  TOutcome failure;
  try {
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
      Symbols.reserve(Count + static_cast<std::size_t>(info.st_size));
      // The bytes of a plain file fill what is reserved but for the bytes
      // that are no symbols.
      if (!Symbols.Wide()) {
        std::vector<std::uint8_t> &bytes = Symbols.Bytes();
        PrefaultForWriting(bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
      }
    }
    std::uint8_t block[65536];
    TFastaState fasta;
    for (;;) {
      const ssize_t got = ReadSome(fd, block, sizeof block);
      if (got < 0) {
        failure = FailureOf(errno, SequenceReadMessage(fileName, errno));
        break;
      }
      if (got == 0)
        break;
      if (Count + static_cast<std::uint64_t>(got) > std::numeric_limits<std::uint32_t>::max()) {
        failure = FailureOf(0, "Sequence too long (more than 4294967295 symbols): " + fileName);
        break;
      }
      addBlock(block, static_cast<std::size_t>(got), fasta);
    }
    ::close(fd);
  } catch (const std::bad_alloc &) {
    ::close(fd);
    Symbols.resize(countBefore);
    Symbols.shrink_to_fit();
    Alphabet = alphabetBefore;
    Counts = countsBefore;
    AlphabetSize = sizeBefore;
    Count = countBefore;
    std::memcpy(IndexOf, indexBefore, sizeof IndexOf);
    return FailureOf(ENOMEM, "Not enough memory to load " + fileName);
  }
  // A read that failed part way keeps what it read. The room reserved for
  // the file goes back only where much of it went unused: giving it back
  // copies the whole sequence, while a FASTA file's line ends are a few
  // bytes in a hundred.
  if (Symbols.capacity() - Symbols.size() > Symbols.size() / 8)
    Symbols.shrink_to_fit();
  appendFileName(fileName);
  return failure;
}

void TSequence::appendFileName(const std::string &fileName) {
  if (FileNames.empty())
    FileNames = fileName;
  else
    FileNames += "\r\n" + fileName;
}

void TSequence::addBlock(const std::uint8_t *block, std::size_t size, TFastaState &state) {
  if (Excluded.SkipHeaderLines)
    addFastaBlock(block, size, state);
  else
    addBytes(block, size);
}

void TSequence::addBytes(const std::uint8_t *block, std::size_t size) {
  // Without a branch a byte: the bytes new to the alphabet are added first,
  // in order of appearance, then every byte is written and the end moves
  // on by whether it is a symbol. Hundreds of millions of bytes load at
  // memory speed.
  std::uint32_t seen[256] = {};
  for (std::size_t i = 0; i < size; ++i)
    ++seen[block[i]];
  std::uint8_t kept[256];
  bool fresh = false;
  for (unsigned b = 0; b < 256; ++b) {
    kept[b] = !Excluded.test(b);
    fresh |= kept[b] && seen[b] != 0 && IndexOf[b] == 0;
  }
  for (std::size_t i = 0; fresh && i < size; ++i) {
    const std::uint8_t b = block[i];
    if (kept[b] && IndexOf[b] == 0) {
      Alphabet.push_back(b);
      Counts.push_back(0);
      IndexOf[b] = ++AlphabetSize;
    }
  }
  std::size_t symbols = 0;
  for (unsigned b = 0; b < 256; ++b)
    if (kept[b] && seen[b] != 0) {
      Counts[IndexOf[b] - 1] += seen[b];
      symbols += seen[b];
    }
  // Widened by integer symbols before: no byte path.
  if (Symbols.Wide()) {
    for (std::size_t i = 0; i < size; ++i)
      if (kept[block[i]])
        Symbols.push_back(static_cast<std::uint16_t>(IndexOf[block[i]] - 1));
    Count += static_cast<std::uint32_t>(symbols);
    return;
  }
  std::vector<std::uint8_t> &bytes = Symbols.Bytes();
  const std::size_t start = bytes.size();
  bytes.resize(start + size);
  std::uint8_t *out = bytes.data() + start;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = block[i];
    *out = static_cast<std::uint8_t>(IndexOf[b] - 1);
    out += kept[b];
  }
  bytes.resize(start + symbols);
  Count += static_cast<std::uint32_t>(symbols);
}

bool TSequence::AddText(const std::string &bytes) {
  // Tested before anything changes, and on all bytes, excluded ones included.
  if (Count + static_cast<std::uint64_t>(bytes.size()) > std::numeric_limits<std::uint32_t>::max())
    return false;
  Symbols.reserve(Count + bytes.size());
  TFastaState fasta;
  addBlock(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), fasta);
  return true;
}

void TSequence::addFastaBlock(const std::uint8_t *block, std::size_t size, TFastaState &state) {
  // Line by line, not byte by byte: the lines that are no header lines,
  // their line ends with them, are gathered and go on as any block does;
  // the line ends and blanks are excluded bytes there.
  auto lineEnd = [&](std::size_t from) {
    while (from < size && block[from] != '\n' && block[from] != '\r')
      ++from;
    return from;
  };
  std::uint8_t kept[16384];
  std::size_t used = 0;
  for (std::size_t i = 0; i < size;) {
    if (state.InHeader) {
      i = lineEnd(i);
      if (i == size)
        break;
      state.InHeader = false;
      state.LineStart = true;
      ++i;
      continue;
    }
    if (state.LineStart && (block[i] == '>' || block[i] == ';')) {
      state.InHeader = true;
      ++i;
      continue;
    }
    const std::size_t end = lineEnd(i);
    state.LineStart = end < size;
    for (std::size_t to = std::min(end + 1, size); i < to;) {
      const std::size_t take = std::min(to - i, sizeof kept - used);
      std::memcpy(kept + used, block + i, take);
      used += take;
      i += take;
      if (used == sizeof kept) {
        addBytes(kept, used);
        used = 0;
      }
    }
  }
  addBytes(kept, used);
}

bool TSequence::AddFiles(const std::vector<std::string> &fileNames) {
  for (const std::string &name : fileNames)
    AddFile(name);
  return true;
}

bool TSequence::LoadFromFile(const std::string &fileName) {
  Clear();
  return AddFile(fileName);
}

// Takes every byte as a symbol: Excluded is not consulted and header lines are kept, unlike in
// AddText.
void TSequence::LoadFromString(const std::string &text) {
  Clear();
  Symbols.reserve(text.size());
  for (char c : text)
    Symbols.push_back(AddSymbol(static_cast<std::uint8_t>(c)));
  Count = static_cast<std::uint32_t>(text.size());
}

// Maps the indices back to bytes. Bytes excluded on loading were never stored, so they do not
// reappear.
std::string TSequence::GetText() const {
  std::string text(Count, '\0');
  for (std::uint32_t i = 0; i < Count; ++i)
    text[i] = static_cast<char>(Alphabet[Symbols[i]]);
  return text;
}

std::string TSequence::GetAlphabet() const {
  if (Count == 0)
    return {};
  return std::string(Alphabet.begin(), Alphabet.end());
}

void TSequence::SetExcluded(const TByteSet &excluded) { Excluded = excluded; }

// This is the set that drops CR and LF as well, not the one named "default".
void TSequence::SetDefaultExcluded() { SetExcluded(ExcludedBytes(TCharacterSet::Control)); }

// The logarithm's base is the alphabet size, so equally frequent symbols give 1: for "AABB" each p
// is 0.5, each term -0.5, and the negated sum 1. A byte enters the alphabet only when it occurs,
// so p is never 0.
double TSequence::Entropy() const {
  // A one-symbol alphabet carries no information; its logarithm base is 1.
  if (AlphabetSize < 2 || Count == 0)
    return 0.0;
  double sum = 0.0;
  for (std::uint16_t k = 0; k < AlphabetSize; ++k) {
    double p = static_cast<double>(Counts[k]) / static_cast<double>(Count);
    sum += p * LogBase(AlphabetSize, p);
  }
  return -sum;
}

// Draws each position evenly from the alphabet, whatever the Counts, so only the length and the
// set of possible symbols carry over.
std::string TSequence::RandomText() const {
  std::string text(Count, '\0');
  // An empty sequence returns before the generator is seeded or asked for an index below 0
  // symbols.
  if (Count == 0)
    return text;
  // Taken before RandomizeOnce, which reads and may set the shared seed state, and held for the
  // whole text so that other threads holding the lock cannot draw in between.
  TRandomLock lock;
  RandomizeOnce();
  for (std::uint32_t i = 0; i < Count; ++i)
    text[i] = static_cast<char>(Alphabet[RandomIndex(AlphabetSize)]);
  return text;
}
