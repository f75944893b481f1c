// SPDX-License-Identifier: MIT
#include "cli/CliProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

// Keeps one status line on standard error, rewritten in place after a carriage return. Item,
// Position and Log update the name or the fraction under FMutex and then call show, which decides
// whether it is time to write. The constructor makes its object the active one, so that
// ClearActive can blank the line before other output; the destructor blanks the line and withdraws
// the object.
std::string TCliProgress::Help(std::size_t column) {
  const auto option = [column](const std::string &name) {
    // The subtraction is unsigned, so `column` must be at least 12: two spaces and the ten
    // characters of "--progress".
    return "  " + name + std::string(column - 2 - name.size(), ' ');
  };
  const std::string indent(column, ' ');
  return option("--progress") + "show the progress line on standard error even when it is\n" + indent +
         "not a terminal, from the start\n" + option("--quiet") +
         "never show the progress line (shown by default on a\n" + indent +
         "terminal once a run takes more than a second)\n";
}

namespace {
TCliProgress *active = nullptr;
} // namespace

void TCliProgress::Declare(TCliArgs &options) { options.Flag("progress").Flag("quiet"); }

void TCliProgress::ClearActive() {
  if (active)
    active->Finish();
}

TCliProgress::TCliProgress(std::string command, const TCliArgs &options)
    : FCommand(std::move(command)), FStart(std::chrono::steady_clock::now()) {
  // --quiet wins when both options are given.
  FForced = options.Has("progress") && !options.Has("quiet");
  FEnabled = FForced || (!options.Has("quiet") && ::isatty(2));
  active = this;
}

TCliProgress::~TCliProgress() {
  Finish();
  // A progress object created later may have taken the place; it must stay registered.
  if (active == this)
    active = nullptr;
}

void TCliProgress::Item(const std::string &name, std::int64_t index, std::int64_t count) {
  std::unique_lock<std::mutex> lock(FMutex);
  FName = name;
  FIndex = index;
  // At least 1, because the fraction is divided by it.
  FCount = std::max<std::int64_t>(count, 1);
  FFraction = static_cast<double>(index) / static_cast<double>(FCount);
  show(lock);
}

void TCliProgress::Position(std::int64_t done, std::int64_t total) {
  std::unique_lock<std::mutex> lock(FMutex);
  const double within =
      total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 0;
  // With item 1 of 4 half done this is (1 + 0.5) / 4 = 0.375, shown as 37%.
  FFraction = (static_cast<double>(FIndex) + within) / static_cast<double>(FCount);
  show(lock);
}

void TCliProgress::Log(const std::string &line) {
  std::unique_lock<std::mutex> lock(FMutex);
  FName = line;
  show(lock);
}

// The lock parameter is not used; it makes callers hold FMutex, which guards the fields read and
// changed here.
void TCliProgress::show(std::unique_lock<std::mutex> &) {
  if (!FEnabled)
    return;
  const auto now = std::chrono::steady_clock::now();
  const double elapsed = std::chrono::duration<double>(now - FStart).count();
  // Quiet for the first second, then at most five lines a second.
  if ((!FForced && elapsed < 1) || (FShown && now - FLast < std::chrono::milliseconds(200)))
    return;
  FLast = now;
  std::string line = "quorvant-cli " + FCommand + ": " + FName;
  char figures[64];
  std::snprintf(figures, sizeof figures, "  %3d%%", static_cast<int>(FFraction * 100));
  line += figures;
  if (FFraction > 0.01 && elapsed >= 1) {
    // After 30 seconds at 25% this is 30 / 0.25 - 30 = 90 seconds, shown as 1:30; the 0.5 rounds
    // to the nearest second.
    const auto left = static_cast<long>(elapsed / FFraction - elapsed + 0.5);
    std::snprintf(figures, sizeof figures, "  about %ld:%02ld left", left / 60, left % 60);
    line += figures;
  }
  const std::size_t width = line.size();
  // Spaces cover what remains of a longer previous line. FWidth then keeps the width without them,
  // so the padding does not carry over.
  if (line.size() < FWidth)
    line += std::string(FWidth - line.size(), ' ');
  FWidth = width;
  std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
  FShown = true;
}

// May be called repeatedly: with nothing shown it writes nothing, and a later report can show the
// line again.
void TCliProgress::Finish() {
  std::lock_guard<std::mutex> lock(FMutex);
  if (FShown)
    std::fprintf(stderr, "\r%s\r", std::string(FWidth, ' ').c_str());
  FShown = false;
  FWidth = 0;
}
