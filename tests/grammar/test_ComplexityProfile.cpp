// SPDX-License-Identifier: MIT
#include "grammar/ComplexityProfile.h"
#include "grammar/GrammarCalc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds the sliding-window K profile to two standards: each window must equal a separate TGrammar
// run on the same slice of text, and a cancelled profile must keep the windows finished so far.
// The callback here answers yes a set number of times and then no, which fixes the point of
// cancelling exactly.
class TStopAfter : public TProgress {
public:
  explicit TStopAfter(int windows) : FLeft(windows) {}
  bool KeepRunning() override { return FLeft-- > 0; }

private:
  int FLeft;
};

TSequence sequenceOf(const std::string &text) {
  TSequence s;
  s.LoadFromString(text);
  return s;
}

// Every window's K is the K of its stretch run on its own by the reference engine.
TEST(ComplexityProfile, WindowsAreSequencesOfTheirOwn) {
  const std::string text =
      std::string(40, 'a') + "abracadabra mississippi abracadabra" + std::string(25, 'b');
  struct {
    std::uint32_t Window, Step;
    // Windows that fit wholly: 100 symbols at 20/10 give (100 - 20) / 10 + 1 = 9, and 101/1 gives
    // none, yet the call still succeeds.
    std::size_t Count;
  } cases[] = {{20, 10, 9}, {50, 7, 8}, {100, 1, 1}, {2, 50, 2}, {101, 1, 0}};
  for (const auto &c : cases) {
    std::vector<TRecProfileWindow> windows;
    ASSERT_TRUE(ComplexityProfile(sequenceOf(text), c.Window, c.Step, windows));
    ASSERT_EQ(windows.size(), c.Count) << c.Window << "/" << c.Step;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      // Start and End are 1-based and inclusive, while substr below counts from 0.
      EXPECT_EQ(windows[i].Start, i * c.Step + 1);
      EXPECT_EQ(windows[i].End, i * c.Step + c.Window);
      TGrammar reference;
      std::uint64_t k = 0;
      ASSERT_TRUE(reference.Run(sequenceOf(text.substr(i * c.Step, c.Window)), k));
      EXPECT_EQ(windows[i].K, k) << "window " << i;
      EXPECT_DOUBLE_EQ(windows[i].KPerSymbol, static_cast<double>(k) / c.Window);
    }
  }
}

TEST(ComplexityProfile, PeriodicSequenceIsFlatAndCancelKeepsTheWindowsDone) {
  std::string text;
  for (int i = 0; i < 50; ++i)
    text += "acgt";
  std::vector<TRecProfileWindow> windows;
  // The step equals the period, so the windows all hold the same text; 200 symbols give (200 - 40)
  // / 4 + 1 = 41.
  ASSERT_TRUE(ComplexityProfile(sequenceOf(text), 40, 4, windows));
  ASSERT_EQ(windows.size(), 41u);
  for (const TRecProfileWindow &w : windows)
    EXPECT_EQ(w.K, windows.front().K);

  TStopAfter stop(3);
  EXPECT_FALSE(ComplexityProfile(sequenceOf(text), 40, 4, windows, &stop));
  EXPECT_EQ(windows.size(), 3u);
}

} // namespace
