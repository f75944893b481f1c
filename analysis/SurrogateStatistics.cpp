// SPDX-License-Identifier: MIT
#include "analysis/SurrogateStatistics.h"

#include "analysis/RunPool.h"
#include "analysis/RunWatch.h"
#include "grammar/RunPosition.h"

#include "grammar/ComplexityReport.h"
#include "grammar/FastGrammar.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

void SetSignificance(TRecSurrogateStatistics &record) {
  const std::size_t n = record.SurrogateK.size();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::size_t atMost = 0;
  double squares = 0;
  for (std::uint64_t k : record.SurrogateK) {
    atMost += k <= record.Cm;
    const double d = static_cast<double>(k) - record.C;
    squares += d * d;
  }
  record.SD = n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) : nan;
  record.Z = n > 1 && record.SD > 0 ? (record.C - static_cast<double>(record.Cm)) / record.SD : nan;
  record.P = static_cast<double>(1 + atMost) / static_cast<double>(n + 1);
}

bool TSurrogateStatistics::Run(const std::vector<std::string> &fileNames, const TByteSet &excluded, int count,
                               TProgress &files, TProgress &surrogates) {
  Records.clear();
  TooShort.clear();
  TRunPool pool(Threads);
  // One engine and one surrogate sequence per worker.
  struct TWorker {
    TFastGrammar Grammar;
    TSequence Surrogate;
  };
  std::vector<std::unique_ptr<TWorker>> workers;
  for (int w = 0; w < pool.Threads(); ++w) {
    workers.push_back(std::make_unique<TWorker>());
    workers.back()->Surrogate.SetExcluded(excluded);
  }
  TSequence sequence;
  sequence.SetExcluded(excluded);
  const auto total = static_cast<std::int64_t>(fileNames.size());
  files.Position(0, total);
  for (std::int64_t i = 0; i < total; ++i) {
    const std::string &fileName = fileNames[i];
    files.Log("Processing " + FileNameOnly(fileName));
    files.Position(i, total);
    surrogates.Position(0, count);
    const std::int64_t steps = count * SurrogateSteps;
    if (RunProgress)
      RunProgress->Position(0, steps);
    // Reading a huge file takes seconds: on a worker, while this thread
    // keeps the windows answering.
    TRunPool::THooks load;
    load.Work = [&](std::size_t, int) {
      if (Texts.empty()) {
        sequence.LoadFromFile(fileName);
        ShowFailure(sequence.Failure);
      } else
        sequence.LoadFromString(Texts[i].second);
    };
    load.Idle = [&] {
      surrogates.Position(0, count);
      if (RunProgress)
        RunProgress->Position(0, steps);
    };
    TRunPool(1).Run(1, load);
    // The engine has no grammar for fewer than 2 symbols: no record, and no
    // surrogate is drawn, as in a run of one item after the other.
    if (sequence.Count < 2) {
      if (!files.KeepRunning())
        return false;
      continue;
    }
    const std::string name = Texts.empty() ? FileNameOnly(fileName) : Texts[i].first;
    if (sequence.Count < PreserveMinimum(Preserve)) {
      TooShort.push_back(name + ": " + TShuffle::TooShortMessage(sequence.Count, Preserve));
      if (!files.KeepRunning())
        return false;
      continue;
    }
    // Item 0 is the sequence, item c its c-th surrogate. Each worker draws
    // its surrogate just before its engine run (a huge one takes seconds,
    // which the windows' thread must not spend), but only after the one
    // before it: one after the other from the one generator. The engines run
    // in any order, and the sum below adds them in order again, so the
    // figures are those of a run of one item after the other.
    std::vector<std::uint64_t> k(count + 1, 0);
    std::vector<char> succeeded(count + 1, 0);
    int surrogatesDone = 0;
    // Each surrogate's run has a watch of its own, not its worker's, so that
    // a finished run keeps its share while its worker starts the next one
    // before this thread has heard of the first.
    std::unique_ptr<TRunWatch[]> watches(new TRunWatch[count + 1]);
    std::vector<char> finished(count + 1, 0);
    auto showPosition = [&] {
      surrogates.Position(surrogatesDone, count);
      if (!RunProgress)
        return;
      std::int64_t position = 0;
      for (int c = 1; c <= count; ++c)
        position += finished[c]
                        ? SurrogateSteps
                        : std::max<std::int64_t>(watches[c].Done(), 0) * SurrogateSteps / TRunPosition::Total;
      RunProgress->Position(position, steps);
    };
    std::mutex drawing;
    std::condition_variable turn;
    std::size_t drawn = 0;
    auto draw = [&](std::size_t item, std::string &text) {
      std::unique_lock lock(drawing);
      turn.wait(lock, [&] { return drawn + 1 == item; });
      try {
        TShuffle::SurrogateText(sequence, Preserve, text);
        if (Drawn)
          Drawn(static_cast<std::size_t>(i), static_cast<int>(item), text);
      } catch (...) {
        // The next one still gets its turn; the pool stops after the failure.
        ++drawn;
        turn.notify_all();
        throw;
      }
      ++drawn;
      turn.notify_all();
    };
    TRunPool::THooks hooks;
    hooks.Work = [&](std::size_t item, int w) {
      TWorker &worker = *workers[w];
      if (item == 0) {
        succeeded[0] = worker.Grammar.Run(sequence, k[0]);
        ShowFailure(worker.Grammar.Failure);
        return;
      }
      std::string text;
      draw(item, text);
      worker.Surrogate.LoadFromString(text);
      std::string().swap(text);
      worker.Grammar.SetProgress(RunProgress ? &watches[item] : nullptr);
      watches[item].Begin();
      // A surrogate is read only by its run: the engine takes its symbols.
      succeeded[item] = worker.Grammar.Run(std::move(worker.Surrogate), k[item]);
      worker.Grammar.SetProgress(nullptr);
      ShowFailure(worker.Grammar.Failure);
    };
    hooks.Finished = [&](std::size_t item) {
      if (item > 0) {
        finished[item] = 1;
        ++surrogatesDone;
        showPosition();
      }
      return files.KeepRunning();
    };
    hooks.Idle = showPosition;
    if (!pool.Run(static_cast<std::size_t>(count) + 1, hooks))
      return false;
    if (!succeeded[0])
      continue;
    double sum = 0;
    for (int c = 1; c <= count; ++c)
      if (succeeded[c])
        sum += static_cast<double>(k[c]);
    const std::uint64_t cm = k[0];
    const double mean = count > 0 ? sum / count : 0.0;
    // A sequence of 2 symbols or more always has surrogates with a grammar,
    // so the mean is positive; the guard keeps a division by 0 out of a cell.
    const double r = mean > 0 ? 1.0 - static_cast<double>(cm) / mean : 0.0;
    Records.push_back({name, r, cm, mean, sequence.Entropy(), sequence.Count, sequence.AlphabetSize, fileName,
                       0, 0, 0, std::vector<std::uint64_t>(k.begin() + 1, k.end())});
    SetSignificance(Records.back());
  }
  return true;
}
