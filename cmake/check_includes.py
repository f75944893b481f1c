#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks every quoted include of the program's libraries against their link
graph. Reads the table that CMake writes (one library a line: name, source
folder, sources, direct links, TAB-separated, lists ';'-separated; folders
absolute or under the root) and the source root; prints each include that reaches a header of a library its own
library does not link, or a header of no library, and exits 1 if any."""
import os, re, sys

table, root = sys.argv[1], os.path.realpath(sys.argv[2])
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

libraries = {}
owner = {}  # header or source, relative to the root -> library
for line in open(table):
    name, folder, sources, links = (line.rstrip("\n").split("\t") + [""] * 4)[:4]
    files = []
    for source in filter(None, sources.split(";")):
        path = os.path.realpath(os.path.join(root, folder, source))
        if path.startswith(root + os.sep) and path.endswith((".h", ".cpp")):
            rel = os.path.relpath(path, root)
            files.append(rel)
            owner[rel] = name
    libraries[name] = (files, [l for l in links.split(";") if l])

def reach(name, seen):
    if name in seen or name not in libraries:
        return seen
    seen.add(name)
    for link in libraries[name][1]:
        reach(link, seen)
    return seen

# Includes inside app/ may name the command-line folder from its own root.
def resolve(target):
    if target in owner:
        return target
    if ("app/" + target) in owner:
        return "app/" + target
    return None

faults = []
for name, (files, _) in sorted(libraries.items()):
    allowed = reach(name, set())
    for rel in files:
        text = open(os.path.join(root, rel), errors="replace").read()
        for target in include.findall(text):
            header = resolve(target)
            if header is None:
                faults.append("%s: \"%s\" belongs to no library" % (rel, target))
            elif owner[header] not in allowed:
                faults.append("%s: \"%s\" is in %s, which %s does not link" % (rel, target, owner[header], name))
for fault in faults:
    print(fault)
print("libraries: %d, files: %d, wrong includes: %d" % (len(libraries), len(owner), len(faults)))
sys.exit(1 if faults else 0)
