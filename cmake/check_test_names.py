#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists the tests of a build folder through ctest and fails on a name that
is longer than 120 characters or that holds what changes from build to build
(the bytes or the address of a parameter)."""
import re, subprocess, sys

ctest, build = sys.argv[1], sys.argv[2]
listing = subprocess.run([ctest, "--test-dir", build, "-N"], capture_output=True, text=True, check=True).stdout
names = re.findall(r"^\s*Test\s+#\d+: (.*)$", listing, re.M)
unstable = re.compile(r"GetParam|byte object|0x[0-9a-fA-F]{6,}|[0-9A-F]{2}-[0-9A-F]{2} [0-9A-F]{2}-[0-9A-F]{2}")
faults = [n for n in names if len(n) > 120 or unstable.search(n)]
for name in faults:
    print("%d: %s" % (len(name), name))
print("tests: %d, longest name: %d, faulty names: %d" % (len(names), max(map(len, names), default=0), len(faults)))
sys.exit(1 if faults or not names else 0)
