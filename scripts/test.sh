#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: once in the normal
# build, then each fuzz target for a few seconds, then every test again built
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
jobs="$(nproc)"
(cd "$root/build" && ctest --output-on-failure --timeout 600 -j "$jobs")

werror=OFF
[ -n "${CI:-}" ] && werror=ON

# Every fuzz target for a few seconds from its seed corpus, in a clang build;
# new inputs and any crash go to a scratch folder, never into the repository.
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVANT_FUZZ=ON -DQUORVANT_BUILD_TESTS=OFF -DQUORVANT_WERROR=$werror
cmake --build "$root/build-fuzz" --target fuzzers -j "$jobs"
for corpus in "$root"/fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  scratch="$root/build-fuzz/ci/$name"
  rm -rf "$scratch" && mkdir -p "$scratch"
  echo "Fuzzing $name"
  "$root/build-fuzz/fuzz/fuzz_$name" -max_total_time=5 -max_len=4096 -timeout=10 \
    -artifact_prefix="$scratch/" "$scratch" "$corpus"
done

# Every test again, with the sanitizers.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUORVANT_SANITIZE=ON -DQUORVANT_WERROR=$werror
cmake --build "$root/build-asan" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$root/build-asan" && ctest --output-on-failure --timeout 600 -j "$jobs")
