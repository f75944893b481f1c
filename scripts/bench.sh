#!/usr/bin/env bash
# Installs what the benchmarks read or time against (bzip2, xz, zstd, the
# bacterial genome of Debian's any2fasta-examples), builds the benchmarks
# with at most four jobs, and runs the grammar engine and distance
# benchmarks. Arguments go to bench_grammar (--quick skips 10^8).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" bzip2 xz-utils zstd any2fasta-examples
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j 4 --target bench_grammar bench_distance_cores
"$root/build/bench/bench_grammar" "$@"
"$root/build/bench/bench_distance_cores"
