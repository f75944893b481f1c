// SPDX-License-Identifier: MIT
#include "project/Project.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace {

// Keeps groups of sequences in caption order while they are edited, and carries them between
// memory and two files, one for the settings and one for the tree. Opening reads the settings
// first and the tree only if that worked; saving writes them in the same order. A sequence holds
// its path as stored and a record made from the path, and the two are compared on saving to choose
// which to write. Groups and sequences are addressed by index, and adding, removing or renaming
// can shift the indexes.
template <typename T> std::size_t upperBound(const std::vector<T> &items, const std::string &caption) {
  auto at = std::upper_bound(items.begin(), items.end(), caption, [](const std::string &c, const T &item) {
    return TProject::CaptionLess(c, item.Caption);
  });
  return static_cast<std::size_t>(at - items.begin());
}

// Stable, so items with equal captions keep their order.
template <typename T> void sortByCaption(std::vector<T> &items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const T &a, const T &b) { return TProject::CaptionLess(a.Caption, b.Caption); });
}

bool isRelative(const std::string &name) { return !name.empty() && name.front() != '/'; }

} // namespace

// Compares without regard to case first and uses case only to settle a tie, so captions that
// differ in case still have a fixed order: "Alpha", "alpha", "beta", "Gamma".
bool TProject::CaptionLess(const std::string &a, const std::string &b) {
  const QString left = QString::fromUtf8(a);
  const QString right = QString::fromUtf8(b);
  const int order = QString::compare(left, right, Qt::CaseInsensitive);
  return order != 0 ? order < 0 : QString::compare(left, right, Qt::CaseSensitive) < 0;
}

// Works on the text of the path alone, so the file need not exist. From the folder /data/p,
// "../seq/a.fa" becomes /data/seq/a.fa. Empty and absolute paths come back unchanged.
std::string TProject::resolveNextTo(const std::string &fileName, const std::string &stored) {
  if (!isRelative(stored) || fileName.empty())
    return stored;
  return (std::filesystem::path(TProjectFile::FolderOf(fileName)) / stored).lexically_normal().string();
}

std::string TProject::Resolve(const std::string &stored) const { return resolveNextTo(FileName, stored); }

// Equal captions are accepted, and the new group goes after those already there. The index
// returned is where it landed.
std::size_t TProject::AddGroup(const std::string &caption) {
  const std::size_t at = upperBound(Groups, caption);
  Groups.insert(Groups.begin() + static_cast<std::ptrdiff_t>(at), TProjectGroup{caption, {}});
  Modified = true;
  return at;
}

std::size_t TProject::AddSequence(std::size_t group, const std::string &caption,
                                  const std::string &fileName) {
  // An index out of range throws here, before anything is changed.
  std::vector<TProjectSequence> &sequences = Groups.at(group).Sequences;
  const std::size_t at = upperBound(sequences, caption);
  sequences.insert(sequences.begin() + static_cast<std::ptrdiff_t>(at),
                   TProjectSequence{caption, fileName, MakeSeqRec(fileName)});
  Modified = true;
  return at;
}

void TProject::RemoveGroup(std::size_t group) {
  if (!Groups.at(group).Sequences.empty())
    Modified = true;
  Groups.erase(Groups.begin() + static_cast<std::ptrdiff_t>(group));
}

// The group index is checked by at(), but the sequence index is not and must be that of an
// existing sequence.
void TProject::RemoveSequence(std::size_t group, std::size_t sequence) {
  std::vector<TProjectSequence> &sequences = Groups.at(group).Sequences;
  sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(sequence));
  Modified = true;
}

// Sorting may move the renamed group, so an index held from before the call can stand for another
// group.
void TProject::RenameGroup(std::size_t group, const std::string &caption) {
  Groups.at(group).Caption = caption;
  sort();
}

void TProject::RenameSequence(std::size_t group, std::size_t sequence, const std::string &caption) {
  Groups.at(group).Sequences.at(sequence).Caption = caption;
  sort();
}

void TProject::sort() {
  sortByCaption(Groups);
  for (TProjectGroup &group : Groups)
    sortByCaption(group.Sequences);
}

// Matches exactly, case included, and gives the first of several equal captions.
std::optional<std::size_t> TProject::FindGroup(const std::string &caption) const {
  for (std::size_t i = 0; i < Groups.size(); ++i)
    if (Groups[i].Caption == caption)
      return i;
  return std::nullopt;
}

std::vector<std::string> TProject::GroupCaptions() const {
  std::vector<std::string> captions;
  for (const TProjectGroup &group : Groups)
    captions.push_back(group.Caption);
  return captions;
}

std::vector<std::string> TProject::GroupFiles(std::size_t group) const {
  std::vector<std::string> files;
  for (const TProjectSequence &sequence : Groups.at(group).Sequences)
    files.push_back(sequence.Rec.Path);
  return files;
}

// Lines picked in the listed group come first; only if they give no file does the choice fall to
// the single sequence, and then to the whole group. Indexes out of range are passed over, and a
// sequence index out of range gives an empty list rather than the whole group.
std::vector<std::string> TProject::SelectedFiles(const TSelection &selection) const {
  std::vector<std::string> files;
  if (selection.ListedGroup && *selection.ListedGroup < Groups.size()) {
    const std::vector<TProjectSequence> &listed = Groups[*selection.ListedGroup].Sequences;
    for (std::size_t line : selection.Lines)
      if (line < listed.size())
        files.push_back(listed[line].Rec.Path);
    if (!files.empty())
      return files;
  }
  if (!selection.Group || *selection.Group >= Groups.size())
    return files;
  const std::vector<TProjectSequence> &sequences = Groups[*selection.Group].Sequences;
  if (selection.Sequence)
    return *selection.Sequence < sequences.size()
               ? std::vector<std::string>{sequences[*selection.Sequence].Rec.Path}
               : files;
  return GroupFiles(*selection.Group);
}

TOutcome TProject::ReadSettings(const std::string &fileName) {
  FileName = fileName;
  return TProjectFile::Read(fileName, Settings);
}

TOutcome TProject::ReadTree(const std::string &treeFileName) {
  Groups.clear();
  TTreeFile::TResult result = TTreeFile::Load(treeFileName);
  // Runs before the result is checked, so groups that came along with an error are kept.
  for (TRecTreeGroup &group : result.Groups) {
    TProjectGroup entry{group.Caption, {}};
    entry.Sequences.reserve(group.Sequences.size());
    for (TRecTreeSequence &sequence : group.Sequences)
      entry.Sequences.push_back(
          {sequence.Caption, sequence.Path, MakeSeqRec(resolveNextTo(treeFileName, sequence.Path))});
    sortByCaption(entry.Sequences);
    // The move is only a cast until insert runs, so the caption can still be read for the place in
    // the same call.
    Groups.insert(Groups.begin() + static_cast<std::ptrdiff_t>(upperBound(Groups, entry.Caption)),
                  std::move(entry));
  }
  if (!result.Ok())
    return FailureOf(0, result.Error);
  return std::nullopt;
}

// The groups go first, so a failure in the settings does not leave those of the previous project
// behind.
TOutcome TProject::Open(const std::string &fileName) {
  Groups.clear();
  TOutcome failed = ReadSettings(fileName);
  if (!failed)
    failed = ReadTree(TProjectFile::TreeFileName(fileName));
  Modified = false;
  return failed;
}

std::vector<TRecTreeGroup> TProject::TreeGroups(const std::string &fileName) const {
  std::vector<TRecTreeGroup> groups;
  for (const TProjectGroup &group : Groups) {
    TRecTreeGroup rec{group.Caption, {}};
    for (const TProjectSequence &sequence : group.Sequences) {
      // A relative path is kept only if it leads to the same file from the new place. With "a.fa"
      // standing for /p/a.fa, saving into /q would make it /q/a.fa, so the path of the record is
      // written instead.
      const bool keepStored = isRelative(sequence.StoredPath) &&
                              resolveNextTo(fileName, sequence.StoredPath) == sequence.Rec.Path;
      rec.Sequences.push_back({sequence.Caption, keepStored ? sequence.StoredPath : sequence.Rec.Path});
    }
    groups.push_back(std::move(rec));
  }
  return groups;
}

TOutcome TProject::Save(const std::string &fileName) {
  if (fileName.empty())
    return FailureOf(0);
  if (TOutcome failed = TProjectFile::Write(fileName, Settings))
    return failed;
  const std::string treeFile = TProjectFile::TreeFileName(fileName);
  if (TOutcome failed = TTreeFile::Save(treeFile, TreeGroups(fileName)))
    return FailureOf(failed->Error, "the tree file \"" + treeFile + "\" could not be written");
  // Changed only after both files are written, so a failed save leaves the project under its old
  // name and still marked as modified if it was.
  FileName = fileName;
  Modified = false;
  return std::nullopt;
}
