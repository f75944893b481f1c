// SPDX-License-Identifier: MIT
#include "analysis/TreeBootstrap.h"

#include "analysis/AlgorithmicDistanceCalc.h"
#include "analysis/DistanceRuns.h"
#include "matrix/TreeGroups.h"

#include <cmath>

namespace {

// One step of splitmix64: spreads seed and replicate number over all bits.
std::uint64_t mixed(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

// Keeps the replicates' log lines out of whoever started the run.
class TQuiet : public TProgress {
public:
  explicit TQuiet(TProgress &outer) : Outer(outer) {}
  // Passed on so that a cancel still reaches the engine runs of a replicate.
  bool KeepRunning() override { return Outer.KeepRunning(); }

private:
  TProgress &Outer;
};

} // namespace

std::uint32_t TTreeBootstrap::DefaultBlock(std::size_t n) {
  // 2500 symbols or fewer give 50, 2501 give 51 and 10000 give 100.
  const auto root = static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
  return root > 50 ? root : 50;
}

std::string TTreeBootstrap::Resample(const std::string &text, std::uint32_t block, std::mt19937_64 &random) {
  const std::size_t n = text.size();
  // Returns before any draw, so such a text leaves the generator where it was for the texts after
  // it.
  if (block == 0 || block >= n)
    return text;
  // Multiply and shift rather than a standard distribution, whose draws
  // differ between standard libraries: a seed gives the same replicates on
  // every build.
  const auto starts = static_cast<unsigned __int128>(n - block + 1);
  std::string sample;
  sample.reserve(n);
  while (sample.size() < n) {
    // Scales a 64-bit draw to 0 .. starts - 1. For 10 symbols and blocks of 4 there are 7 starts,
    // 0 to 6, so a block never runs past the end; the appended pieces are then 4, 4 and 2 long.
    const auto start = static_cast<std::size_t>((static_cast<unsigned __int128>(random()) * starts) >> 64);
    sample.append(text, start, std::min<std::size_t>(block, n - sample.size()));
  }
  return sample;
}

bool TTreeBootstrap::Distances(const std::vector<std::string> &texts, std::vector<double> &lower,
                               TProgress &progress) const {
  TDistanceRuns runs;
  runs.SetTexts(texts);
  // Only log lines and positions are held back here; the caller's position keeps counting whole
  // replicates.
  TQuiet quiet(progress);
  if (!runs.Compute(Threads, nullptr, quiet, Names))
    return false;
  TAlgorithmicDistance distance;
  // Names must be in the order of the texts, since the runs and the rows of the triangle are
  // matched to them by position.
  distance.Prepare(Names, TRecAnalysisTexts{"", "-", "."});
  distance.SetRuns(runs.Runs);
  lower = distance.RelativeLower();
  return true;
}

bool TTreeBootstrap::Tree(TPhyloTree &tree, std::vector<double> &lower, TProgress &progress) const {
  if (!Distances(Texts, lower, progress))
    return false;
  tree.Method = Method;
  tree.BuildTree(Names, lower);
  return true;
}

std::vector<std::string> TTreeBootstrap::ReplicateTexts(std::int64_t number) const {
  // The number is mixed before it meets the seed. A plain XOR would give seed 1 with replicate 2
  // and seed 2 with replicate 1 the same generator.
  std::mt19937_64 random(mixed(Seed ^ mixed(static_cast<std::uint64_t>(number))));
  std::vector<std::string> texts;
  // One generator serves all texts in turn, so changing the order, length or block size of one
  // text changes the samples of those after it.
  for (const std::string &text : Texts)
    texts.push_back(Resample(text, Block ? Block : DefaultBlock(text.size()), random));
  return texts;
}

bool TTreeBootstrap::Replicates(std::int64_t first, std::int64_t last, std::vector<TPhyloTree> &trees,
                                TProgress &progress) const {
  for (std::int64_t number = first; number <= last; ++number) {
    progress.Position(number - first, last - first + 1);
    std::vector<double> lower;
    if (!Distances(ReplicateTexts(number), lower, progress))
      return false;
    TPhyloTree tree;
    tree.Method = Method;
    tree.BuildTree(Names, lower);
    // Appended as soon as it is built: after a cancel, `trees` still holds the replicates finished
    // before it.
    trees.push_back(std::move(tree));
  }
  progress.Position(last - first + 1, last - first + 1);
  return true;
}

bool TTreeBootstrap::SupportedTree(std::int64_t replicates, TPhyloTree &tree,
                                   std::map<std::string, int> &counts, TProgress &progress) const {
  std::vector<double> lower;
  std::vector<TPhyloTree> trees;
  // The tree of the real sequences comes first, and `lower` keeps its distances; the replicates
  // use a triangle of their own.
  if (!Tree(tree, lower, progress) || !Replicates(1, replicates, trees, progress))
    return false;
  // Emptied only once all trees exist, so a cancel leaves the caller's counts untouched.
  counts.clear();
  for (const TPhyloTree &replicate : trees)
    TTreeGroups::Count(TTreeGroups::NodeGroups(replicate), counts);
  // The total must be the number of trees counted above, as the support is measured against it.
  TTreeGroups::SetSupport(tree, counts, static_cast<int>(replicates));
  return true;
}
