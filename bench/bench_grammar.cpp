// The grammar engines on long inputs: whole-run seconds and peak memory per
// input symbol of each run, measured in a child process of its own so that
// one run's peak does not hide the next, and the ratios side by side.
//
//   bench_grammar [--quick] [--reference-limit SECONDS] [--keep DIR]
//
// --quick leaves out 10^8 symbols; the reference engine is stopped after the
// limit (default 60 s). Inputs are written to a temporary folder (or DIR).
// Fast runs up to 10^7 symbols are timed three times and the fastest kept.

#include "core/Sequences.h"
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TMeasure {
  bool ok = false;
  bool timedOut = false;
  double seconds = 0;       // load and run
  double runSeconds = 0;    // the engine alone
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

// Copies of one block, each with a few substitutions.
std::string repetitive(std::size_t n, std::size_t block, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::string base = randomDna(block, seed + 1), text;
  text.reserve(n);
  while (text.size() < n) {
    std::string copy = base;
    for (std::size_t k = 0; k < block / 1000; ++k)
      copy[random() % block] = "ACGT"[random() & 3];
    text += copy;
  }
  text.resize(n);
  return text;
}

// English prose from the licence and copyright texts every Debian system
// ships, in name order, cut at 1 MiB.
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

// The bases of every record of the GenBank example that Debian's
// any2fasta-examples package ships; empty when it is not installed.
std::string genome() {
  const char *file = "/usr/share/doc/any2fasta/examples/test.gbk.gz";
  if (access(file, R_OK) != 0)
    return {};
  FILE *in = popen("gzip -dc /usr/share/doc/any2fasta/examples/test.gbk.gz", "r");
  if (!in)
    return {};
  std::string bases;
  char line[4096];
  bool inOrigin = false;
  while (std::fgets(line, sizeof line, in)) {
    if (std::strncmp(line, "ORIGIN", 6) == 0) {
      inOrigin = true;
    } else if (std::strncmp(line, "//", 2) == 0) {
      inOrigin = false;
    } else if (inOrigin) {
      for (char *c = line; *c; ++c)
        if (std::isalpha(static_cast<unsigned char>(*c)))
          bases += *c;
    }
  }
  pclose(in);
  return bases;
}

std::string writeInput(const std::string &folder, const std::string &name, const std::string &text) {
  std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return path;
}

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One run in a child process: loads the file, runs the engine, reports.
TMeasure measureOnce(const std::string &path, bool reference, unsigned limitSeconds) {
  int fds[2];
  if (pipe(fds) != 0)
    return {};
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (limitSeconds > 0)
      alarm(limitSeconds);
    TMeasure m;
    long baseline = residentKb();
    auto t0 = std::chrono::steady_clock::now();
    TSequence sequence;
    m.ok = sequence.LoadFromFile(path);
    auto t1 = std::chrono::steady_clock::now();
    if (m.ok) {
      if (reference) {
        TGrammar grammar;
        m.ok = grammar.Run(sequence, m.K);
      } else {
        TFastGrammar grammar;
        m.ok = grammar.Run(sequence, m.K);
      }
    }
    auto t2 = std::chrono::steady_clock::now();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    m.n = sequence.Count;
    m.seconds = std::chrono::duration<double>(t2 - t0).count();
    m.runSeconds = std::chrono::duration<double>(t2 - t1).count();
    m.bytesPerSymbol = m.n ? (usage.ru_maxrss - baseline) * 1024.0 / static_cast<double>(m.n) : 0;
    ssize_t written = write(fds[1], &m, sizeof m);
    _exit(written == sizeof m ? 0 : 1);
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

double timeXz(const std::string &path) {
  auto t0 = std::chrono::steady_clock::now();
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    FILE *sink = std::freopen("/dev/null", "w", stdout);
    (void)sink;
    execlp("xz", "xz", "-9", "-T1", "-k", "-c", path.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void printRow(const std::string &input, const char *engine, const TMeasure &m, unsigned limit) {
  if (m.timedOut) {
    std::printf("%-26s %-10s %12s  > %u s (stopped)\n", input.c_str(), engine, "", limit);
  } else if (!m.ok) {
    std::printf("%-26s %-10s failed\n", input.c_str(), engine);
  } else {
    std::printf("%-26s %-10s %12llu %10.3f %10.3f %10.2f %12llu\n", input.c_str(), engine,
                static_cast<unsigned long long>(m.n), m.seconds, m.runSeconds, m.bytesPerSymbol,
                static_cast<unsigned long long>(m.K));
  }
  std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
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

  std::printf("%-26s %-10s %12s %10s %10s %10s %12s\n", "input", "engine", "symbols", "seconds", "engine s",
              "bytes/sym", "K");
  std::vector<std::string> written;
  auto input = [&](const std::string &name, std::string text) {
    std::string path = writeInput(folder, name, text);
    written.push_back(path);
    return path;
  };

  // Fast against the reference.
  for (std::size_t n : {std::size_t{10000}, std::size_t{100000}}) {
    std::string name = "dna-" + std::to_string(n);
    std::string path = input(name, randomDna(n, n));
    TMeasure fast = measure(path, false, 0, 3);
    TMeasure reference = measure(path, true, limit);
    printRow(name, "fast", fast, 0);
    printRow(name, "reference", reference, limit);
    if (reference.ok && fast.ok)
      std::printf("  ratio reference/fast: %.1f, same K: %s\n", reference.runSeconds / fast.runSeconds,
                  reference.K == fast.K ? "yes" : "NO");
    else if (reference.timedOut && fast.ok)
      std::printf("  ratio reference/fast: more than %.0f\n", limit / fast.runSeconds);
  }

  // Fast alone on growing random DNA.
  TMeasure million, tenMillion;
  std::string tenMillionPath;
  std::vector<std::size_t> sizes = {1000000, 10000000};
  if (!quick)
    sizes.push_back(100000000);
  for (std::size_t n : sizes) {
    std::string name = "dna-" + std::to_string(n);
    std::string path = input(name, randomDna(n, n));
    TMeasure m = measure(path, false, 0, n <= 10000000 ? 3 : 1);
    printRow(name, "fast", m, 0);
    if (n == 1000000)
      million = m;
    if (n == 10000000) {
      tenMillion = m;
      tenMillionPath = path;
    }
  }
  if (million.ok && tenMillion.ok)
    std::printf("  growth 10^6 -> 10^7: %.2f-fold (goal at most 11)\n", tenMillion.seconds / million.seconds);
  if (tenMillion.ok) {
    double xz = timeXz(tenMillionPath);
    if (xz > 0)
      std::printf("%-26s %-10s %12d %10.3f\n  ratio xz/fast: %.2f (goal at least 3)\n", "dna-10000000", "xz -9", 10000000,
                  xz, xz / tenMillion.seconds);
    else
      std::printf("  xz -9 could not be run\n");
  }

  std::size_t files = 0;
  std::string text = naturalText(1 << 20, files);
  printRow("text-1MiB (" + std::to_string(files) + " files)", "fast", measure(input("text", text), false, 0, 3), 0);

  printRow("repetitive-10^7", "fast", measure(input("repetitive", repetitive(10000000, 10000, 7)), false, 0, 3), 0);

  std::string bases = genome();
  if (bases.empty())
    std::printf("%-26s skipped: install any2fasta-examples for its GenBank example\n", "genome");
  else
    printRow("genome", "fast", measure(input("genome", bases), false, 0, 3), 0);

  if (!keep) {
    for (const std::string &path : written)
      std::remove(path.c_str());
    std::filesystem::remove(folder);
  }
  return 0;
}
