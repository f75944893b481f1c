# SPDX-License-Identifier: MIT
"""The peer of bench_generate_peer: 10^7 Gaussian values (or the count
given), cut at their quantiles into 4 symbols of equal frequency, written
in one line to a file, as quorvant-cli generate --output symbols-line does."""
import sys

import numpy as np


def main():
    length, path = int(sys.argv[1]), sys.argv[2]
    values = np.random.default_rng(20031).standard_normal(length)
    bounds = np.quantile(values, [0.25, 0.5, 0.75])
    letters = np.frombuffer(b"ACGT", dtype=np.uint8)
    symbols = letters[np.searchsorted(bounds, values, side="left")]
    with open(path, "wb") as f:
        f.write(symbols.tobytes())
        f.write(b"\r\n")


main()
