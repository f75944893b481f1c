# SPDX-License-Identifier: MIT
"""Quorvant's grammar complexity engine, distances and trees for Python.

The functions run the same code as the program and ``quorvant-cli``, so the
numbers are the same. Sequences are ``bytes``, ``str`` (Latin-1 text), an
``os.PathLike`` (a file) or a one-dimensional numpy integer array.
"""

from typing import Any, Callable, List, NamedTuple, Optional, Sequence

import numpy as np

from . import _quorvant
from ._quorvant import MAX_INTEGER_SYMBOLS, Grammar, Rule, complexity, generate, profile, read_fasta, tree

__all__ = [
    "MAX_INTEGER_SYMBOLS", "Distances", "Entropy", "Grammar", "Rule", "Surrogates", "Symbol",
    "complexity", "distance", "entropy", "generate", "profile", "read_fasta", "surrogates", "symbols", "tree",
]


class Distances:
    """The algorithmic distances of N sequences: D (integers), d and s as N x N arrays."""

    def __init__(self, D: np.ndarray, d: np.ndarray, s: np.ndarray, names: List[str], K: np.ndarray):
        self.D = D
        self.d = d
        self.s = s
        self.names = names
        self.K = K

    def to_pandas(self, matrix: str = "d"):
        """One of the matrices ("D", "d" or "s") as a pandas DataFrame labelled by the names."""
        import pandas as pd
        return pd.DataFrame(self._matrix(matrix), index=self.names, columns=self.names)

    def to_skbio(self):
        """d as a scikit-bio DistanceMatrix (hollow: 0 on the diagonal)."""
        from skbio import DistanceMatrix
        # d(x,x) is K(x|x) / K(xx), small but not 0; a distance matrix is hollow.
        d = self.d.copy()
        np.fill_diagonal(d, 0.0)
        return DistanceMatrix(d, ids=self.names)

    def _matrix(self, matrix: str) -> np.ndarray:
        if matrix not in ("D", "d", "s"):
            raise ValueError('matrix: "D", "d" or "s" is needed, not %r' % (matrix,))
        return getattr(self, matrix)

    def __repr__(self) -> str:
        return "<Distances of %d sequences>" % len(self.names)


class Entropy(NamedTuple):
    length: int
    alphabet: int
    H: float


class Symbol(NamedTuple):
    symbol: Any
    code: int
    count: int


class Surrogates(NamedTuple):
    R: float
    Cm: int
    C: float
    H: float
    sd: float
    z: float
    p: float
    K: np.ndarray
    length: int
    alphabet: int
    preserve: str


def distance(sequences: Sequence[Any], names: Optional[Sequence[str]] = None, charset: str = "default",
             corpus: Any = None, threads: int = 0,
             progress: Optional[Callable[[int, int], Any]] = None) -> Distances:
    """The algorithmic distances D, d and s of the sequences, as quorvant-cli distance computes them.

    names default to the file names without folder ("1", "2", ... for data); a name given twice is
    refused. Integer arrays may hold 256 distinct values in all. threads=0 uses every core; the figures
    do not depend on it. progress(done, total) is called on the calling thread.
    """
    return Distances(*_quorvant.distance(sequences, names, charset, corpus, threads, progress))


def entropy(data: Any, charset: str = "default") -> Entropy:
    """Length, alphabet size and the entropy normalised to the alphabet size."""
    return Entropy(*_quorvant.entropy(data, charset))


def symbols(data: Any) -> List[Symbol]:
    """Every symbol with its code and count, in order of first appearance, no byte excluded."""
    return [Symbol(*row) for row in _quorvant.symbols(data)]


def surrogates(data: Any, count: int = 10, seed: Optional[int] = None, charset: str = "default",
               threads: int = 0, progress: Optional[Callable[[int, int], Any]] = None,
               preserve: str = "symbols") -> Surrogates:
    """The complexity Cm of the sequence against `count` random surrogates of it.

    R = 1 - Cm / C, C the mean K of the surrogates, sd their standard deviation, z = (C - Cm) / sd,
    p the empirical p-value and K the K of every surrogate. `preserve` tells what each surrogate
    keeps, as quorvant-cli surrogates --preserve: "symbols" (the alphabet only), "frequencies"
    (every symbol count), "pairs" or "triples" (every count of neighbouring pairs or triples).
    A seed repeats a run exactly; without one the draws go on from the program's generator,
    seeded from the clock once.
    """
    return Surrogates(**_quorvant.surrogates(data, count, seed, charset, threads, progress, preserve))


