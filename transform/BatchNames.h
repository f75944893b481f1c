// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The naming of batch output files: templates whose placeholders between
// percent signs are filled with the values of one output file.

struct TRecPlaceholder {
  std::string Name; // with its percent signs, "%FileName%"
  std::string Value;
};

// The "%FileName%" value of a source: its name without folder, with the first
// occurrence of its extension text taken out ("x.txt.txt" gives "x.txt").
std::string FileNameValue(const std::string &sourceFile);

// Fills each placeholder once, in the given order: only its first occurrence
// is replaced, and a template without it gets the value in front.
std::string FillTemplate(const std::string &fileTemplate, const std::vector<TRecPlaceholder> &values);

// The template moved into `folder`: its file part (after the last "/") kept.
std::string ChangeTemplateFolder(const std::string &fileTemplate, const std::string &folder);

// The text of the preview: the count, " sequence files to create: ", an empty
// line and one name per line.
std::string PreviewText(const std::vector<std::string> &targets);

// The first target that is the same file as one of the sources (also through
// another spelling of its path or a link), or empty.
std::string FindSourceTarget(const std::vector<std::string> &sources,
                             const std::vector<std::string> &targets);
// What a batch shows when it refuses such a target.
std::string SourceTargetMessage(const std::string &target);
