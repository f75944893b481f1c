// SPDX-License-Identifier: MIT
#include "project/TreeFile.h"

#include "core/Globals.h"

#include <cerrno>

std::string TTreeFile::Format(const std::vector<TRecTreeGroup> &groups) {
  std::string text;
  for (const TRecTreeGroup &group : groups) {
    text += group.Caption + "\r\n";
    for (const TRecTreeSequence &sequence : group.Sequences) {
      text += "\t" + sequence.Caption + "\r\n";
      text += "\t\t" + sequence.Path + "\r\n";
    }
  }
  return text;
}

namespace {

// CR, LF and CR LF each end a line; a last line without an ending counts too.
std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else
      line += c;
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

} // namespace

TTreeFile::TResult TTreeFile::Parse(const std::string &text) {
  TResult result;
  const std::vector<std::string> lines = splitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string &line = lines[i];
    if (line.empty() || line[0] != '\t') {
      result.Groups.push_back({Trim(line), {}});
    } else if (line.size() > 1 ? line[1] != '\t'
                               // A lone TAB before a path line: an entry whose caption is empty.
                               : i + 1 < lines.size() && lines[i + 1].rfind("\t\t", 0) == 0) {
      if (i + 1 >= lines.size()) {
        result.Error = "the sequence \"" + Trim(line) + "\" has no file name";
        return result;
      }
      if (result.Groups.empty())
        result.Groups.push_back({"New group", {}});
      // The next line is the file name; it is still read as a line of its
      // own, where a path line (two TABs) is skipped.
      result.Groups.back().Sequences.push_back({Trim(line), Trim(lines[i + 1])});
    }
  }
  return result;
}

TTreeFile::TResult TTreeFile::Load(const std::string &fileName) {
  std::string text;
  if (TOutcome failed = ReadWholeFile(fileName, text)) {
    TResult result;
    if (failed->Error != ENOENT)
      result.Error = "the tree file \"" + fileName + "\" could not be read";
    return result;
  }
  TResult result = Parse(text);
  if (!result.Ok())
    result.Error = "the tree file \"" + fileName + "\" is incomplete: " + result.Error;
  return result;
}

TOutcome TTreeFile::Save(const std::string &fileName, const std::vector<TRecTreeGroup> &groups) {
  return WriteTextFile(Format(groups), fileName);
}

std::string TTreeFile::Trim(const std::string &text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
    ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
    --last;
  return text.substr(first, last - first);
}
