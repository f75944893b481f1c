// SPDX-License-Identifier: MIT
// The grammar engines on long inputs: whole-run seconds and peak memory per
// input symbol of each run, measured in this program started afresh for
// each run, so that one run's peak does not hide the next and none inherits
// a heap, beside the compressors a user would reach for instead, timed in
// the same run on the same file; and the time of one run on short
// sequences, run after run in one process.
//
//   bench_grammar [--quick] [--reference-limit SECONDS] [--keep DIR]
//
// --quick leaves out 10^8 symbols; the reference engine is stopped after the
// limit (default 60 s). Inputs are written to a temporary folder (or DIR).
// Ours and bzip2 are timed three times on every input, taking turns, so
// that both meet the same disturbances, and the fastest of each kept; xz
// and zstd three times up to 10^7 symbols and once beyond (they take
// minutes there). The growth from 10^7 to 10^8 is also timed with the two
// sizes in turns, ours and bzip2 each, so that both sizes meet the same
// disturbances: the rows of the two sizes lie minutes apart.

#include "core/Sequences.h"
#include "core/UserInterface.h"
#include "grammar/FastGrammar.h"
#include "grammar/GrammarCalc.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TMeasure {
  bool ok = false;
  bool timedOut = false;
  double seconds = 0;    // load and run
  double runSeconds = 0; // the engine alone
  double bytesPerSymbol = 0;
  std::uint64_t K = 0;
  std::uint64_t n = 0;
};

std::string randomDna(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::string text(n, 'A');
  for (std::size_t i = 0; i < n; i += 32) {
    std::uint64_t bits = random();
    for (std::size_t k = i; k < std::min(n, i + 32); ++k, bits >>= 2)
      text[k] = "ACGT"[bits & 3];
  }
  return text;
}

// `copies` copies of `base`, each with its own substitutions at one site in
// a thousand: a collection of close relatives.
std::string collection(const std::string &base, std::size_t copies, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::string text;
  text.reserve(base.size() * copies);
  for (std::size_t c = 0; c < copies; ++c) {
    std::string copy = base;
    for (std::size_t k = 0; k < base.size() / 1000; ++k)
      copy[random() % base.size()] = "ACGT"[random() & 3];
    text += copy;
  }
  return text;
}

// English prose from the licence and copyright texts every Debian system
// ships, in name order, cut at n bytes.
std::string naturalText(std::size_t n, std::size_t &files) {
  std::vector<std::string> names;
  for (const char *folder : {"/usr/share/common-licenses"})
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file())
        names.push_back(entry.path());
  std::vector<std::string> docs;
  for (const auto &entry : std::filesystem::directory_iterator("/usr/share/doc"))
    if (std::filesystem::is_regular_file(entry.path() / "copyright"))
      docs.push_back(entry.path() / "copyright");
  std::sort(names.begin(), names.end());
  std::sort(docs.begin(), docs.end());
  names.insert(names.end(), docs.begin(), docs.end());
  std::string text;
  files = 0;
  for (const std::string &name : names) {
    if (text.size() >= n)
      break;
    std::ifstream in(name, std::ios::binary);
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ++files;
  }
  if (text.size() > n)
    text.resize(n);
  return text;
}

struct TGenBank {
  std::string bases;    // of every record, in order
  std::string proteins; // every translation of a coding sequence, in order
};

// The GenBank example that Debian's any2fasta-examples package ships; empty
// when it is not installed.
TGenBank genBank() {
  const char *file = "/usr/share/doc/any2fasta/examples/test.gbk.gz";
  TGenBank result;
  if (access(file, R_OK) != 0)
    return result;
  FILE *in = popen((std::string("gzip -dc ") + file).c_str(), "r");
  if (!in)
    return result;
  char line[4096];
  bool inOrigin = false, inTranslation = false;
  while (std::fgets(line, sizeof line, in)) {
    if (std::strncmp(line, "ORIGIN", 6) == 0) {
      inOrigin = true;
    } else if (std::strncmp(line, "//", 2) == 0) {
      inOrigin = false;
    } else if (inOrigin) {
      for (char *c = line; *c; ++c)
        if (std::isalpha(static_cast<unsigned char>(*c)))
          result.bases += *c;
    } else {
      // /translation="MKV...   continued on the next lines up to the quote.
      char *c = line;
      if (!inTranslation) {
        c = std::strstr(line, "/translation=\"");
        if (!c)
          continue;
        c += std::strlen("/translation=\"");
        inTranslation = true;
      }
      for (; *c && inTranslation; ++c) {
        if (*c == '"')
          inTranslation = false;
        else if (std::isalpha(static_cast<unsigned char>(*c)))
          result.proteins += *c;
      }
    }
  }
  pclose(in);
  return result;
}

std::string writeInput(const std::string &folder, const std::string &name, const std::string &text) {
  std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return path;
}

// A "Vm...:" figure of this process in kB: VmRSS now, VmHWM its peak.
long statusKb(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0)
      return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// One run: loads the file, runs the engine, writes the figures to `out`.
// It runs in a program started afresh: a forked child would inherit its
// parent's heap, whose free memory hides part of the peak, and allocator
// settings (a raised mmap threshold) that change where memory comes from.
[[noreturn]] void measureHere(const std::string &path, bool reference, int out) {
  TMeasure m;
  long baseline = statusKb("VmRSS:");
  auto t0 = std::chrono::steady_clock::now();
  TSequence sequence;
  m.ok = sequence.LoadFromFile(path);
  ShowFailure(sequence.Failure);
  auto t1 = std::chrono::steady_clock::now();
  if (m.ok) {
    if (reference) {
      TGrammar grammar;
      m.ok = grammar.Run(sequence, m.K);
      ShowFailure(grammar.Failure);
    } else {
      TFastGrammar grammar;
      m.ok = grammar.Run(std::move(sequence), m.K);
      ShowFailure(grammar.Failure);
    }
  }
  auto t2 = std::chrono::steady_clock::now();
  const long peak = statusKb("VmHWM:");
  m.n = sequence.Count;
  m.seconds = std::chrono::duration<double>(t2 - t0).count();
  m.runSeconds = std::chrono::duration<double>(t2 - t1).count();
  m.bytesPerSymbol = m.n ? (peak - baseline) * 1024.0 / static_cast<double>(m.n) : 0;
  ssize_t written = write(out, &m, sizeof m);
  _exit(written == sizeof m ? 0 : 1);
}

// One run in a process of its own (this program with --measure).
TMeasure measureOnce(const std::string &path, bool reference, unsigned limitSeconds) {
  int fds[2];
  if (pipe(fds) != 0)
    return {};
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // A pending alarm stays through exec.
    if (limitSeconds > 0)
      alarm(limitSeconds);
    const std::string out = std::to_string(fds[1]);
    execl("/proc/self/exe", "bench_grammar", "--measure", path.c_str(), reference ? "reference" : "fast",
          out.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  TMeasure m;
  ssize_t got = read(fds[0], &m, sizeof m);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != sizeof m) {
    m = TMeasure{};
    m.timedOut = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
  }
  return m;
}

// The fastest of `runs` runs: the figure least disturbed by other work on
// the machine; the peak memory is the same in every run.
TMeasure measure(const std::string &path, bool reference, unsigned limitSeconds, int runs = 1) {
  TMeasure best = measureOnce(path, reference, limitSeconds);
  for (int i = 1; i < runs && best.ok; ++i) {
    TMeasure m = measureOnce(path, reference, limitSeconds);
    if (m.ok && m.seconds < best.seconds)
      best = m;
  }
  return best;
}

// Seconds of one run of a compressor on the file, output thrown away; the
// fastest of `runs`. Negative when it could not be run.
double timePeer(const std::vector<std::string> &command, const std::string &path, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    std::fflush(stdout);
    auto t0 = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
      FILE *sink = std::freopen("/dev/null", "w", stdout);
      (void)sink;
      std::vector<char *> args;
      for (const std::string &word : command)
        args.push_back(const_cast<char *>(word.c_str()));
      args.push_back(const_cast<char *>(path.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return -1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (best < 0 || seconds < best)
      best = seconds;
  }
  return best;
}

// The peers, each single-threaded at its strongest usual level.
const std::vector<std::vector<std::string>> Peers = {
    {"bzip2", "-9", "-k", "-c"},
    {"xz", "-9", "-T1", "-k", "-c"},
    {"zstd", "-19", "-T1", "-q", "-k", "-c"},
};

struct TRow {
  TMeasure ours;
  double peers[3] = {-1, -1, -1};
};

std::string seconds(double s) {
  char text[32];
  if (s < 0)
    return "-";
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

void printRow(const std::string &input, const TRow &row) {
  const TMeasure &m = row.ours;
  if (!m.ok) {
    std::printf("%-24s failed\n", input.c_str());
    std::fflush(stdout);
    return;
  }
  const double bzip2 = row.peers[0];
  std::printf("%-24s %11llu %9s %9s %9s %9s %9s %9s %9.2f %10llu\n", input.c_str(),
              static_cast<unsigned long long>(m.n), seconds(m.seconds).c_str(), seconds(m.runSeconds).c_str(),
              seconds(bzip2).c_str(), seconds(row.peers[1]).c_str(), seconds(row.peers[2]).c_str(),
              bzip2 > 0 ? (std::to_string(bzip2 / m.seconds).substr(0, 5) + "x").c_str() : "-",
              m.bytesPerSymbol, static_cast<unsigned long long>(m.K));
  std::fflush(stdout);
}

void printReferenceRow(const std::string &input, const char *engine, const TMeasure &m, unsigned limit) {
  if (m.timedOut) {
    std::printf("%-24s %-10s %12s  > %u s (stopped)\n", input.c_str(), engine, "", limit);
  } else if (!m.ok) {
    std::printf("%-24s %-10s failed\n", input.c_str(), engine);
  } else {
    std::printf("%-24s %-10s %12llu %10.3f %10.3f %10.2f %12llu\n", input.c_str(), engine,
                static_cast<unsigned long long>(m.n), m.seconds, m.runSeconds, m.bytesPerSymbol,
                static_cast<unsigned long long>(m.K));
  }
  std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 5 && std::string(argv[1]) == "--measure")
    measureHere(argv[2], std::string(argv[3]) == "reference", std::atoi(argv[4]));
  bool quick = false;
  unsigned limit = 60;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--reference-limit" && i + 1 < argc) {
      limit = static_cast<unsigned>(std::atoi(argv[++i]));
    } else if (arg == "--keep" && i + 1 < argc) {
      folder = argv[++i];
      std::filesystem::create_directories(folder);
    } else {
      std::fprintf(stderr, "usage: bench_grammar [--quick] [--reference-limit SECONDS] [--keep DIR]\n");
      return 2;
    }
  }
  const bool keep = !folder.empty();
  if (!keep) {
    char pattern[] = "/tmp/quorvant-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      return 1;
    }
    folder = pattern;
  }
  std::vector<std::string> written;
  auto input = [&](const std::string &name, const std::string &text) {
    std::string path = writeInput(folder, name, text);
    written.push_back(path);
    return path;
  };

  // Fast against the reference.
  std::printf("%-24s %-10s %12s %10s %10s %10s %12s\n", "input", "engine", "symbols", "seconds", "engine s",
              "bytes/sym", "K");
  for (std::size_t n : {std::size_t{10000}, std::size_t{100000}}) {
    std::string name = "dna-" + std::to_string(n);
    std::string path = input(name, randomDna(n, n));
    TMeasure fast = measure(path, false, 0, 3);
    TMeasure reference = measure(path, true, limit);
    printReferenceRow(name, "fast", fast, 0);
    printReferenceRow(name, "reference", reference, limit);
    if (reference.ok && fast.ok)
      std::printf("  ratio reference/fast: %.1f, same K: %s\n", reference.runSeconds / fast.runSeconds,
                  reference.K == fast.K ? "yes" : "NO");
    else if (reference.timedOut && fast.ok)
      std::printf("  ratio reference/fast: more than %.0f\n", limit / fast.runSeconds);
  }

  // Short sequences, as a distance matrix of many short ones runs them:
  // one engine object in this process, run after run on the same symbols.
  std::printf("\nshort inputs, one engine run after another:");
  for (std::size_t n : {std::size_t{100}, std::size_t{1000}, std::size_t{10000}}) {
    TSequence sequence;
    sequence.LoadFromString(randomDna(n, n));
    TFastGrammar grammar;
    const int runs = static_cast<int>(2000000 / n);
    std::uint64_t K = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
      grammar.Run(sequence, K);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(" %zu symbols %.1f us a run;", n, seconds / runs * 1e6);
  }
  std::printf("\n");

  // The fast engine beside the compressors: seconds include reading the
  // file; bytes/sym is the peak the load and the run add, loaded input
  // included; bzip2/ours above 1 means we are faster.
  std::printf("\n%-24s %11s %9s %9s %9s %9s %9s %9s %9s %10s\n", "input", "symbols", "ours s", "engine s",
              "bzip2 -9", "xz -9", "zstd -19", "bzip2/us", "bytes/sym", "K");
  auto row = [&](const std::string &name, const std::string &path, std::size_t n) {
    TRow r;
    for (int i = 0; i < 3; ++i) {
      const TMeasure m = measure(path, false, 0);
      if (i == 0 || (m.ok && (!r.ours.ok || m.seconds < r.ours.seconds)))
        r.ours = m;
      const double bzip2 = timePeer(Peers[0], path, 1);
      if (bzip2 >= 0 && (r.peers[0] < 0 || bzip2 < r.peers[0]))
        r.peers[0] = bzip2;
    }
    const int runs = n <= 10000000 ? 3 : 1;
    for (std::size_t k = 1; k < Peers.size(); ++k)
      r.peers[k] = timePeer(Peers[k], path, runs);
    printRow(name, r);
    return r;
  };
  std::vector<std::size_t> sizes = {1000000, 10000000};
  if (!quick)
    sizes.push_back(100000000);
  std::vector<TRow> dna;
  std::vector<std::string> dnaPaths;
  for (std::size_t n : sizes) {
    std::string name = "dna-" + std::to_string(n);
    dnaPaths.push_back(input(name, randomDna(n, n)));
    dna.push_back(row(name, dnaPaths.back(), n));
  }

  TGenBank bank = genBank();
  if (bank.bases.empty()) {
    std::printf("%-24s skipped: install any2fasta-examples for its GenBank example\n", "genome, proteins");
  } else {
    row("genome", input("genome", bank.bases), bank.bases.size());
    row("proteins", input("proteins", bank.proteins), bank.proteins.size());
  }

  std::size_t files = 0;
  std::string text = naturalText(std::size_t{4} << 20, files);
  row("text-4MiB (" + std::to_string(files) + " files)", input("text", text), text.size());

  // 50 relatives of a 200 kb slice of the genome (random DNA without it).
  const std::string slice = bank.bases.size() >= 200000 ? bank.bases.substr(0, 200000) : randomDna(200000, 5);
  std::string relatives = collection(slice, 50, 7);
  row("collection 50 x 200 kb", input("collection", relatives), relatives.size());

  auto growth = [](double small, double large) {
    return small > 0 && large > 0 ? std::to_string(large / small).substr(0, 5) + "-fold" : std::string("-");
  };
  if (dna.size() >= 2)
    std::printf("\ngrowth 10^6 -> 10^7: ours %s, bzip2 %s\n",
                growth(dna[0].ours.seconds, dna[1].ours.seconds).c_str(),
                growth(dna[0].peers[0], dna[1].peers[0]).c_str());
  if (dna.size() >= 3) {
    std::printf("growth 10^7 -> 10^8 (rows above): ours %s (goal at most 11), bzip2 %s, xz %s, zstd %s\n",
                growth(dna[1].ours.seconds, dna[2].ours.seconds).c_str(),
                growth(dna[1].peers[0], dna[2].peers[0]).c_str(),
                growth(dna[1].peers[1], dna[2].peers[1]).c_str(),
                growth(dna[1].peers[2], dna[2].peers[2]).c_str());
    // 10^7, 10^8, 10^7, ... for ours and then bzip2 in each turn; the
    // fastest of three of each.
    double ours[2] = {-1, -1}, bzip2[2] = {-1, -1};
    for (int turn = 0; turn < 3; ++turn) {
      for (int k = 0; k < 2; ++k) {
        const TMeasure m = measure(dnaPaths[k + 1], false, 0);
        if (m.ok && (ours[k] < 0 || m.seconds < ours[k]))
          ours[k] = m.seconds;
      }
      for (int k = 0; k < 2; ++k) {
        const double s = timePeer(Peers[0], dnaPaths[k + 1], 1);
        if (s >= 0 && (bzip2[k] < 0 || s < bzip2[k]))
          bzip2[k] = s;
      }
    }
    std::printf("growth 10^7 -> 10^8 (the two sizes in turns, fastest of three): ours %s (goal at most 11; "
                "%s s, %s s), bzip2 %s\n",
                growth(ours[0], ours[1]).c_str(), seconds(ours[0]).c_str(), seconds(ours[1]).c_str(),
                growth(bzip2[0], bzip2[1]).c_str());
  }

  if (!keep) {
    for (const std::string &path : written)
      std::remove(path.c_str());
    std::filesystem::remove(folder);
  }
  return 0;
}
