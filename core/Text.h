// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Text and path helpers. Texts are UTF-8 (file names) or raw bytes
// (sequence texts).

const std::string &IfThenText(bool flag, const std::string &a, const std::string &b);

// Replaces the first occurrence of `oldText` in `s` with `newText`; when
// `oldText` is empty or absent, `newText` goes in front of `s`.
void ReplaceFirst(const std::string &oldText, const std::string &newText, std::string &s);

// folder + "/" + file name; an empty folder gives the file's full path in the
// current folder.
std::string JoinPath(const std::string &folder, const std::string &fileName);

// A chosen folder as the program keeps it: without "." and ".." steps and
// with one trailing separator ("/x/empty/../t1" gives "/x/t1/"); empty stays empty.
std::string CleanFolder(const std::string &folder);

// The text without the blanks and TABs at its start and end.
std::string TrimBlanks(const std::string &text);
