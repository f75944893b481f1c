// SPDX-License-Identifier: MIT
// The Algorithmic Distance command with the K cache the user opts into.

#include "AnalysisFixture.h"

#include "analysis/CalcForm.h"

#include <QCheckBox>
#include <QLabel>

#include <filesystem>

namespace {

// Computes the same three-sequence matrix without the cache, with an empty cache folder and with a
// filled one, and expects equal grids. The folder comes from queued answers to the dialog that the
// check box opens, so each answer has to be pushed before the click.
class DistanceCache : public TAnalysisFixture {};

// Counts regular files in all subfolders; a folder that does not exist yet counts as zero.
std::size_t entries(const std::string &folder) {
  std::size_t files = 0;
  if (std::filesystem::exists(folder))
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
      files += entry.is_regular_file();
  return files;
}

TEST_F(DistanceCache, OptInFillsTheFolderAndGivesTheSameMatrices) {
  selectGroup({{"x", "abcd"}, {"y", "abcabd"}, {"z", "abab"}});
  run(&TFormMain::AlgorithmicDistance1Click);
  ASSERT_NE(lastResults(), nullptr);
  const std::vector<std::string> plain = gridRows(lastResults());

  // The folder dialog answered with Cancel leaves the box unchecked.
  UI->TextAnswers.push_back(std::nullopt);
  formCalc->cbKCache->click();
  EXPECT_FALSE(formCalc->cbKCache->isChecked());
  EXPECT_EQ(formCalc->getKCacheFolder(), "");

  const std::string folder = Dir.File("kcache");
  UI->TextAnswers.push_back(folder);
  formCalc->cbKCache->click();
  ASSERT_TRUE(formCalc->cbKCache->isChecked());
  EXPECT_EQ(formCalc->getKCacheFolder(), folder);
  run(&TFormMain::AlgorithmicDistance1Click);
  EXPECT_EQ(gridRows(lastResults()), plain);
  EXPECT_EQ(entries(folder), 9u); // 3 + 3 * 4 / 2 runs
  run(&TFormMain::AlgorithmicDistance1Click);
  EXPECT_EQ(gridRows(lastResults()), plain);
  // A repeated computation finds its entries and adds none.
  EXPECT_EQ(entries(folder), 9u);

  formCalc->cbKCache->click(); // opted out again
  EXPECT_EQ(formCalc->getKCacheFolder(), "");
  // The cancelled and the answered prompt; opting out asked nothing.
  EXPECT_EQ(UI->Texts("folder").size(), 2u);
}

} // namespace
