#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds the program and its tests in build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANT_WERROR=$werror
cmake --build "$root/build" -j "$(nproc)"
