# SPDX-License-Identifier: MIT
"""The peer of bench_tree: reads a PHYLIP distance matrix (square or lower
triangular, names of 10 characters or relaxed) and builds scipy's linkage
with the method given (average for UPGMA, weighted for WPGMA), the whole
process timed by the caller, parse included."""
import sys

import numpy as np
from scipy.cluster.hierarchy import linkage
from scipy.spatial.distance import squareform


def read_phylip(path):
    with open(path) as f:
        n = int(f.readline().split()[0])
        lower = np.zeros((n, n))
        for j in range(n):
            values = np.array(f.readline().split()[1:], dtype=float)
            lower[j, :j] = values[:j]
    # The strict lower triangle, mirrored, as scipy's condensed form.
    return squareform(lower + lower.T, checks=False)


def main():
    method, path = sys.argv[1], sys.argv[2]
    condensed = read_phylip(path)
    tree = linkage(condensed, method=method)
    print(len(tree))


main()
