// SPDX-License-Identifier: MIT
// Any bytes read as a project file and as its tree file. What was read must
// survive a save and a new read unchanged, both into a new file and over the
// old one, whose other keys are kept.
#include "FuzzSupport.h"

#include "project/ProjectFile.h"
#include "project/TreeFile.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Feeds one fuzz input to two round-trip checks, first as a project file and then as a tree file.
// Each check reads the bytes, stops early when they are rejected, and otherwise writes the result
// and demands that a second read compares equal. The helpers compare parsed values, not file text,
// so the formatting may differ.
void writeFile(const std::string &fileName, const std::string &data) {
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  file << data;
  FUZZ_CHECK(file.good());
}

bool sameLayout(const TRecProjectLayout &a, const TRecProjectLayout &b) {
  return a.MainLeft == b.MainLeft && a.MainTop == b.MainTop && a.MainWidth == b.MainWidth &&
         a.MainHeight == b.MainHeight && a.MainWindowState == b.MainWindowState &&
         a.ProjectLeft == b.ProjectLeft && a.ProjectTop == b.ProjectTop && a.ProjectWidth == b.ProjectWidth &&
         a.PanelSequenceWidth == b.PanelSequenceWidth;
}

bool sameSettings(const TRecProjectSettings &a, const TRecProjectSettings &b) {
  return a.ProjectName == b.ProjectName && a.Description == b.Description && a.DefaultPath == b.DefaultPath &&
         sameLayout(a.Layout, b.Layout);
}

bool sameGroups(const std::vector<TRecTreeGroup> &a, const std::vector<TRecTreeGroup> &b) {
  // Sizes are compared first because the loop indexes b by a's positions: two groups against one
  // must fail here, before b[1] is read.
  if (a.size() != b.size())
    return false;
  for (std::size_t g = 0; g < a.size(); ++g) {
    if (a[g].Caption != b[g].Caption || a[g].Sequences.size() != b[g].Sequences.size())
      return false;
    for (std::size_t s = 0; s < a[g].Sequences.size(); ++s)
      if (a[g].Sequences[s].Caption != b[g].Sequences[s].Caption ||
          a[g].Sequences[s].Path != b[g].Sequences[s].Path)
        return false;
  }
  return true;
}

void checkProject(const std::string &data) {
  const std::string old = FuzzFolder().File("old.qvp");
  const std::string copy = FuzzFolder().File("new.qvp");
  writeFile(old, data);
  // A copy left by an earlier input would turn the first write below into an overwrite instead of
  // a new file.
  std::remove(copy.c_str());

  TRecProjectSettings settings;
  // A TOutcome that tests true carries a failure, hence the negated calls below.
  if (TOutcome failed = TProjectFile::Read(old, settings)) {
    FUZZ_CHECK(!failed->Message.empty());
    return;
  }
  FUZZ_CHECK(!settings.DefaultPath.empty());

  for (const std::string &target : {copy, old}) {
    FUZZ_CHECK(!TProjectFile::Write(target, settings));
    TRecProjectSettings back;
    // Blanks the defaults, so a compared non-zero value that Write dropped or Read skipped shows
    // up as a difference.
    back.Layout = TRecProjectLayout{0, 0, 0, 0, "", 0, 0, 0, 0, 0};
    FUZZ_CHECK(!TProjectFile::Read(target, back));
    FUZZ_CHECK(sameSettings(back, settings));
  }
}

void checkTreeFile(const std::string &data) {
  const TTreeFile::TResult parsed = TTreeFile::Parse(data);
  if (!parsed.Ok())
    return;
  // This trip stays in memory; Save and Load below repeat it through the disk.
  const TTreeFile::TResult again = TTreeFile::Parse(TTreeFile::Format(parsed.Groups));
  FUZZ_CHECK(again.Ok());
  FUZZ_CHECK(sameGroups(again.Groups, parsed.Groups));

  const std::string tree = FuzzFolder().File("old.qvp_tv");
  FUZZ_CHECK(!TTreeFile::Save(tree, parsed.Groups));
  const TTreeFile::TResult loaded = TTreeFile::Load(tree);
  FUZZ_CHECK(loaded.Ok());
  FUZZ_CHECK(sameGroups(loaded.Groups, parsed.Groups));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Built with an explicit size, so zero bytes stay in the text and do not end it.
  const std::string text(reinterpret_cast<const char *>(data), size);
  checkProject(text);
  checkTreeFile(text);
  return 0;
}
