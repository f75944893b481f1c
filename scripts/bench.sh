#!/usr/bin/env bash
# Installs what the benchmarks read or time against (xz, the bacterial genome
# of Debian's any2fasta-examples), builds, and runs the grammar engine and
# distance benchmarks. Arguments go to bench_grammar (--quick skips 10^8).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
missing=()
for p in xz-utils any2fasta-examples; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
bash "$root/scripts/build.sh"
"$root/build/bench/bench_grammar" "$@"
"$root/build/bench/bench_distance_cores"
