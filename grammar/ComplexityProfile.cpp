// SPDX-License-Identifier: MIT
#include "grammar/ComplexityProfile.h"

#include "grammar/FastGrammar.h"

// Slides a fixed-width window over the sequence's text and measures each stretch alone, reusing
// one part sequence and one grammar engine for all windows. A window whose run fails still gets
// its row.
bool ComplexityProfile(const TSequence &sequence, std::uint32_t window, std::uint32_t step,
                       std::vector<TRecProfileWindow> &windows, TProgress *progress) {
  windows.clear();
  if (window < 2 || step < 1 || sequence.Count < window)
    return true;
  // The guard above keeps this subtraction from wrapping. With 11 symbols, window 4 and step 3, 7
  // / 3 + 1 gives 3 windows, and the last symbol falls in none.
  const std::uint64_t total = (static_cast<std::uint64_t>(sequence.Count) - window) / step + 1;
  const std::string text = sequence.GetText();
  TSequence part;
  TFastGrammar grammar;
  for (std::uint64_t i = 0; i < total; ++i) {
    if (progress) {
      progress->Position(static_cast<std::int64_t>(i), static_cast<std::int64_t>(total));
      if (!progress->KeepRunning())
        return false;
    }
    const std::uint64_t start = i * step;
    part.LoadFromString(text.substr(start, window));
    TRecProfileWindow row;
    row.Start = static_cast<std::uint32_t>(start + 1);
    row.End = static_cast<std::uint32_t>(start + window);
    grammar.Run(part, row.K);
    row.Failure = grammar.Failure;
    row.KPerSymbol = static_cast<double>(row.K) / window;
    windows.push_back(row);
  }
  if (progress)
    progress->Position(static_cast<std::int64_t>(total), static_cast<std::int64_t>(total));
  return true;
}
