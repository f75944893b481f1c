#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the benchmarks read or time against (bzip2, xz, zstd, the
# bacterial genome of Debian's any2fasta-examples, scipy and PHYLIP for the
# trees), builds, and runs the grammar engine, distance, tree, generation and
# matrix window benchmarks. Arguments go to bench_grammar (--quick skips 10^8) and
# bench_tree (--quick skips 10,000 taxa).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" bzip2 xz-utils zstd any2fasta-examples python3-scipy phylip
bash "$root/scripts/build.sh"
"$root/build/bench/bench_grammar" "$@"
"$root/build/bench/bench_distance_cores"
"$root/build/bench/bench_tree" "$@"
"$root/build/bench/bench_generate_peer"
"$root/build/bench/bench_matrix_window"
