// SPDX-License-Identifier: MIT
// A distance matrix of 200 random DNA sequences of 10^4 symbols (20,300
// engine runs) through quorvant-cli: one process on every core, 8 shard
// processes at once and their merge, and a second run that finds every K in
// the cache. Whole-run seconds of each; the outputs must be the same bytes.

#include "core/Random.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Wraps text in single quotes for the shell. Inside them an apostrophe cannot be escaped, so it
// closes the quotes, adds an escaped one and reopens them: a'b becomes 'a'\''b'.
std::string quoted(const std::string &text) {
  std::string q = "'";
  for (char c : text)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Binary mode keeps line ends as they are, as the final comparison is of bytes. A file that cannot
// be opened gives an empty text.
std::string read(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Seconds the shell line took; exits when it fails.
double timed(const std::string &line) {
  const TClock::time_point start = TClock::now();
  // system returns a wait status, not the exit code, so it is unpacked below before it is compared
  // with 0.
  const int raw = std::system(line.c_str());
  const double s = std::chrono::duration<double>(TClock::now() - start).count();
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
    std::fprintf(stderr, "failed: %s\n", line.c_str());
    std::exit(1);
  }
  return s;
}

} // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const int length = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int shards = 8;
  const std::string cli = QUORVANT_CLI;
  RandSeed(815);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvant_bench_shards";
  // The folder name is the same in every run, and a run that stops in timed leaves it behind. An
  // old cache in it would make the filling run below find its results ready.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "seq");
  // The names follow "--", so every command has to put its options before fileArgs.
  std::string fileArgs = " --";
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path file = dir / "seq" / ("s" + std::to_string(i) + ".txt");
    std::string text(length, 'A');
    for (char &c : text)
      c = "ACGT"[RandomIndex(4)];
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // command reads it.
    std::ofstream(file, std::ios::binary) << text;
    fileArgs += " " + quoted(file.string());
  }
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  // The shards share the cores: 16 cores give 2 threads each, while 4 cores give 4 / 8 = 0, raised
  // to 1.
  const long perShard = std::max(1L, cores / shards);
  std::printf("%d sequences of %d symbols, %d engine runs, %ld cores\n", count, length,
              count + count * (count + 1) / 2, cores);

  const double one =
      timed(quoted(cli) + " distance --output " + quoted((dir / "one.tsv").string()) + fileArgs);
  std::printf("one process, every core          %8.2f s\n", one);

  // One shell line starts all shards in the background, and "wait" holds the shell until the last
  // has ended, so the time is that of the slowest shard.
  std::string line;
  for (int s = 1; s <= shards; ++s)
    line += quoted(cli) + " distance --threads " + std::to_string(perShard) + " --shard " +
            std::to_string(s) + "/" + std::to_string(shards) + " --output " +
            quoted((dir / ("k" + std::to_string(s) + ".tsv")).string()) + fileArgs + " & ";
  line += "wait";
  std::string merge =
      quoted(cli) + " distance --merge --output " + quoted((dir / "merged.tsv").string()) + " --";
  for (int s = 1; s <= shards; ++s)
    merge += " " + quoted((dir / ("k" + std::to_string(s) + ".tsv")).string());
  // wait gives no failure of the jobs; the merge refuses missing shards.
  const double sharded = timed(line);
  const double merged = timed(merge);
  std::printf("%d shards at once (%ld threads each) %8.2f s, merge %.2f s, together %.2f s\n", shards,
              perShard, sharded, merged, sharded + merged);

  // Both runs share this folder and their order matters: the first fills it, the second reads it.
  // Each writes its own output, so both can be compared later.
  const std::string cache = quoted((dir / "cache").string());
  const double fill = timed(quoted(cli) + " distance --cache " + cache + " --output " +
                            quoted((dir / "cold.tsv").string()) + fileArgs);
  const double again = timed(quoted(cli) + " distance --cache " + cache + " --output " +
                             quoted((dir / "warm.tsv").string()) + fileArgs);
  std::printf("one process filling the cache    %8.2f s\n", fill);
  std::printf("second run from the cache        %8.2f s\n", again);
  std::printf("ratios: one process / shards %.2f, one process / cached run %.1f\n", one / (sharded + merged),
              one / again);

  // The single-process output is the yardstick for the merged, cold and warm ones; a difference
  // makes the exit status 1.
  const std::string reference = read(dir / "one.tsv");
  const bool same = read(dir / "merged.tsv") == reference && read(dir / "cold.tsv") == reference &&
                    read(dir / "warm.tsv") == reference;
  std::printf("outputs %s\n", same ? "byte for byte the same" : "DIFFERENT");
  std::filesystem::remove_all(dir);
  return same ? 0 : 1;
}
