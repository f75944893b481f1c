#!/usr/bin/env bash
# Installs what the benchmarks read or time against (xz, the bacterial genome
# of Debian's any2fasta-examples), builds, and runs the grammar engine and
# distance benchmarks. Arguments go to bench_grammar (--quick skips 10^8).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" xz-utils any2fasta-examples
bash "$root/scripts/build.sh"
"$root/build/bench/bench_grammar" "$@"
"$root/build/bench/bench_distance_cores"
