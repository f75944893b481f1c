// SPDX-License-Identifier: MIT
#pragma once

#include "project/ProjectFile.h"
#include "project/SeqRec.h"
#include "project/TreeFile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct TProjectSequence {
  std::string Caption;
  // The name as the tree file holds it: a relative name stays relative when
  // the project is written back, so the project's folder can move.
  std::string StoredPath;
  TSeqRec Rec; // Rec.Path is the full name every window uses
};

struct TProjectGroup {
  std::string Caption;
  std::vector<TProjectSequence> Sequences;
};

// An open project: its properties and layout keys (the project file), its
// groups of sequences (the tree file) and whether it changed since it was
// read or written. Groups and each group's sequences stay sorted by caption,
// without regard to case first; equal captions keep the order they came in.
class TProject {
public:
  // The full name of the project file; empty for a project without one.
  std::string FileName;
  TRecProjectSettings Settings;
  std::vector<TProjectGroup> Groups;
  bool Modified = false;

  // True when `a` sorts before `b`.
  static bool CaptionLess(const std::string &a, const std::string &b);

  // The full name of a tree-file name: a relative name against the project
  // file's folder (never the current folder), an absolute one as it is.
  std::string Resolve(const std::string &stored) const;

  // Each returns the index at which the new entry now stands.
  std::size_t AddGroup(const std::string &caption);
  // `fileName` is kept as it is given (the windows give full names).
  std::size_t AddSequence(std::size_t group, const std::string &caption, const std::string &fileName);
  // An empty group removed is no change worth saving.
  void RemoveGroup(std::size_t group);
  void RemoveSequence(std::size_t group, std::size_t sequence);
  // A caption edited in place; sorts again, as the tree does.
  void RenameGroup(std::size_t group, const std::string &caption);
  void RenameSequence(std::size_t group, std::size_t sequence, const std::string &caption);

  // The first group of that caption, as with duplicate keys.
  std::optional<std::size_t> FindGroup(const std::string &caption) const;
  std::vector<std::string> GroupCaptions() const;
  // The full names of a group's sequences, in order.
  std::vector<std::string> GroupFiles(std::size_t group) const;

  // What the project window has selected.
  struct TSelection {
    std::optional<std::size_t> Group;       // the selected group, or the group of the selected sequence
    std::optional<std::size_t> Sequence;    // the selected sequence of that group
    std::optional<std::size_t> ListedGroup; // the group whose sequences the list shows
    std::vector<std::size_t> Lines;         // the selected lines of that list
  };
  // The input of every command: the selected lines, else the selected
  // sequence, else all sequences of the selected group; may be empty.
  std::vector<std::string> SelectedFiles(const TSelection &selection) const;

  // Reads the project file into FileName and Settings. Nothing else changes.
  TOutcome ReadSettings(const std::string &fileName);
  // Reads a tree file into Groups, its relative names against the tree
  // file's folder, which is the project file's; when it is incomplete the
  // groups before the fault are kept and the failure says what is wrong.
  TOutcome ReadTree(const std::string &treeFileName);
  // Both files; Modified is false after it.
  TOutcome Open(const std::string &fileName);
  // Writes both files under `fileName`, the project file first; a relative
  // tree-file name is written back as it was while it still names the same
  // file from there. FileName becomes `fileName` and Modified false on success;
  // the tree file's failure names that file, the project file's gives the cause.
  TOutcome Save(const std::string &fileName);
  // The tree file's groups as they would be written next to `fileName` (the
  // project file or the tree file).
  std::vector<TRecTreeGroup> TreeGroups(const std::string &fileName) const;

private:
  // `stored` against the folder of `fileName`.
  static std::string resolveNextTo(const std::string &fileName, const std::string &stored);
  void sort();
};
