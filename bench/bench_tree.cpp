// SPDX-License-Identifier: MIT
// Trees of random distance matrices, timed as whole processes that read the
// same PHYLIP file (parse included), each side by side with its peer in the
// same run: quorvant-cli tree against scipy's linkage (average for UPGMA,
// weighted for WPGMA) and against PHYLIP's neighbor for neighbor joining, on
// 1,000 and 3,000 taxa, and quorvant-cli alone on 10,000 (--quick skips it).
// Prints seconds, ratios, the growth from 1,000 to 3,000 taxa and the peak
// resident bytes per matrix cell (n^2 cells).

#include "ProcessRun.h"
#include "RandomPoints.h"

#include <unistd.h>

#include <cstdio>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Distances between random points in five dimensions, six decimals, as a
// square matrix (what PHYLIP's neighbor reads by default) or lower triangle.
void writeMatrix(const std::string &file, int n, bool square) {
  const TRandomPoints points(n);
  FILE *out = std::fopen(file.c_str(), "w");
  std::fprintf(out, "%d\n", n);
  for (int j = 0; j < n; ++j) {
    std::fprintf(out, "t%-9d", j);
    const int count = square ? n : j;
    for (int i = 0; i < count; ++i) {
      std::fprintf(out, " %.6f", points.Distance(i, j));
    }
    std::fputc('\n', out);
  }
  std::fclose(out);
}

double bytesPerCell(const TRun &r, int n, long baselineKb = 0) {
  return (r.PeakKb - baselineKb) * 1024.0 / (static_cast<double>(n) * n);
}

const char *verdict(bool met) { return met ? "met" : "NOT met"; }

} // namespace

int main(int argc, char **argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const std::string cli = QUORVANT_CLI;
  const std::string scipyScript = QUORVANT_SOURCE "/bench/tree_scipy.py";
  const std::string neighbor = "/usr/lib/phylip/bin/neighbor";
  const fs::path folder = fs::temp_directory_path() / ("bench_tree." + std::to_string(getpid()));
  fs::create_directories(folder);
  {
    FILE *answers = std::fopen((folder / "answers").c_str(), "w");
    std::fputs("Y\n", answers); // neighbor's menu: accept the settings
    std::fclose(answers);
  }

  struct TMethod {
    const char *Name, *Peer, *PeerArg;
  };
  const TMethod methods[] = {{"upgma", "scipy average", "average"},
                             {"wpgma", "scipy weighted", "weighted"},
                             {"nj", "PHYLIP neighbor", nullptr}};
  // The peak of quorvant-cli on a matrix of two taxa: its code and
  // libraries, the same at every size.
  const std::string tiny = (folder / "random2.phy").string();
  writeMatrix(tiny, 2, true);
  const long baselineKb = run({cli, "tree", "--format", "phylip", tiny}, "").PeakKb;
  std::printf("quorvant-cli on 2 taxa peaks at %.1f MiB; bytes/cell below are the whole peak / n^2,\n"
              "and in brackets the peak above those 2 taxa / n^2, then the peer's whole peak / n^2\n\n",
              baselineKb / 1024.0);
  std::map<std::string, std::map<int, TRun>> ours;
  std::map<std::string, std::map<int, TRun>> peers;
  std::printf("%-6s %6s %10s %10s %16s %8s %14s\n", "method", "taxa", "quorvant", "peer", "peer", "ratio",
              "bytes/cell");
  for (int n : {1000, 3000}) {
    const std::string file = (folder / ("random" + std::to_string(n) + ".phy")).string();
    writeMatrix(file, n, true);
    for (const TMethod &m : methods) {
      const TRun us = run({cli, "tree", "--method", m.Name, "--format", "phylip", file}, "");
      TRun peer;
      if (m.PeerArg) {
        peer = run({"/usr/bin/python3", scipyScript, m.PeerArg, file}, "");
      } else {
        // neighbor reads "infile" and will not overwrite its outputs.
        const fs::path work = folder / ("neighbor" + std::to_string(n));
        fs::create_directories(work);
        fs::remove(work / "outfile");
        fs::remove(work / "outtree");
        fs::remove(work / "infile");
        fs::create_symlink(file, work / "infile");
        peer = run({neighbor}, work.string(), (folder / "answers").string());
      }
      ours[m.Name][n] = us;
      peers[m.Name][n] = peer;
      std::printf("%-6s %6d %9.2fs %9.2fs %16s %7.1fx %8.1f (%.1f; peer %.1f)%s\n", m.Name, n, us.Seconds,
                  peer.Seconds, m.Peer, peer.Seconds / us.Seconds, bytesPerCell(us, n),
                  bytesPerCell(us, n, baselineKb), bytesPerCell(peer, n),
                  us.Ok && peer.Ok ? "" : "  (a run failed)");
      std::fflush(stdout);
    }
  }
  if (!quick) {
    const int n = 10000;
    const std::string file = (folder / "random10000.phy").string();
    writeMatrix(file, n, false);
    for (const char *method : {"upgma", "wpgma"}) {
      const TRun us = run({cli, "tree", "--method", method, "--format", "phylip", file}, "");
      ours[method][n] = us;
      std::printf("%-6s %6d %9.2fs %10s %16s %8s %8.1f (%.1f)%s\n", method, n, us.Seconds, "-", "-", "-",
                  bytesPerCell(us, n), bytesPerCell(us, n, baselineKb), us.Ok ? "" : "  (the run failed)");
      std::fflush(stdout);
    }
  }

  std::printf("\nGoals:\n");
  for (const char *method : {"upgma", "wpgma"}) {
    const double growth = ours[method][3000].Seconds / ours[method][1000].Seconds;
    std::printf("  %s faster than %s on 3,000 taxa: %.2fs vs %.2fs, %s\n", method,
                method == std::string("upgma") ? "scipy average" : "scipy weighted",
                ours[method][3000].Seconds, peers[method][3000].Seconds,
                verdict(ours[method][3000].Seconds < peers[method][3000].Seconds));
    std::printf("  %s growth 1,000 -> 3,000 taxa at most 12-fold: %.1f-fold, %s\n", method, growth,
                verdict(growth <= 12));
    if (!quick)
      std::printf("  %s on 10,000 taxa in at most 15 s: %.2fs, %s\n", method, ours[method][10000].Seconds,
                  verdict(ours[method][10000].Seconds <= 15));
  }
  const double njRatio = peers["nj"][3000].Seconds / ours["nj"][3000].Seconds;
  std::printf("  nj at least 5x faster than PHYLIP neighbor on 3,000 taxa: %.1fx, %s\n", njRatio,
              verdict(njRatio >= 5));
  double worst = 0, worstLarge = 0;
  for (const auto &[method, runs] : ours)
    for (const auto &[n, r] : runs) {
      worst = std::max(worst, bytesPerCell(r, n, baselineKb));
      if (n >= 3000)
        worstLarge = std::max(worstLarge, bytesPerCell(r, n));
    }
  std::printf("  peak memory at most 12 bytes per cell, parse included: at most %.1f above the 2-taxon\n"
              "  peak at every size, at most %.1f whole peak from 3,000 taxa on, %s\n",
              worst, worstLarge, verdict(worst <= 12 && worstLarge <= 12));
  fs::remove_all(folder);
  return 0;
}
