# SPDX-License-Identifier: MIT
"""Type stubs of the quorvant package."""

import os
from typing import Any, Callable, List, NamedTuple, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

# A sequence: bytes, Latin-1 text, a file, or symbols as integers.
SequenceData = Union[bytes, bytearray, str, os.PathLike[str], npt.NDArray[np.integer[Any]]]
FileName = Union[str, os.PathLike[str]]
Progress = Callable[[int, int], Any]

MAX_INTEGER_SYMBOLS: int

class Rule:
    @property
    def number(self) -> int: ...
    @property
    def rhs(self) -> npt.NDArray[np.uint32]: ...
    @property
    def frequency(self) -> int: ...
    @property
    def expansion(self) -> Union[bytes, npt.NDArray[np.int64]]: ...
    @property
    def text(self) -> bytes: ...

class Grammar:
    @property
    def K(self) -> int: ...
    @property
    def length(self) -> int: ...
    @property
    def alphabet(self) -> Union[bytes, npt.NDArray[np.int64]]: ...
    @property
    def seconds(self) -> float: ...
    @property
    def sequence(self) -> npt.NDArray[np.uint32]: ...
    @property
    def rules(self) -> List[Rule]: ...
    def symbol_text(self, symbol: int) -> bytes: ...
    def report(self, rule_frequency: bool = False) -> bytes: ...

class Distances:
    D: npt.NDArray[np.int64]
    d: npt.NDArray[np.float64]
    s: npt.NDArray[np.float64]
    names: List[str]
    K: npt.NDArray[np.int64]
    def to_pandas(self, matrix: str = "d") -> Any: ...
    def to_skbio(self) -> Any: ...

class Entropy(NamedTuple):
    length: int
    alphabet: int
    H: float

class Symbol(NamedTuple):
    symbol: Union[bytes, int]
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
    K: npt.NDArray[np.uint64]
    length: int
    alphabet: int
    preserve: str

def complexity(data: SequenceData, charset: str = "default", engine: str = "fast",
               corpus: Union[None, FileName, Sequence[FileName]] = None, name: str = "") -> Grammar: ...
def profile(data: SequenceData, window: int, step: Optional[int] = None, charset: str = "default",
            progress: Optional[Progress] = None) -> np.ndarray: ...
def distance(sequences: Sequence[SequenceData], names: Optional[Sequence[str]] = None, charset: str = "default",
             corpus: Union[None, FileName, Sequence[FileName]] = None, threads: int = 0,
             progress: Optional[Progress] = None) -> Distances: ...
def tree(matrix: npt.ArrayLike, names: Sequence[str], method: str = "upgma") -> str: ...
def entropy(data: SequenceData, charset: str = "default") -> Entropy: ...
def symbols(data: SequenceData) -> List[Symbol]: ...
def surrogates(data: SequenceData, count: int = 10, seed: Optional[int] = None, charset: str = "default",
               threads: int = 0, progress: Optional[Progress] = None, preserve: str = "symbols") -> Surrogates: ...
def generate(source: str = "white", length: Union[int, str] = 100, *, n: Union[int, str] = 1,
             p: Union[float, str] = 0.5, r: Union[float, str] = 4, t: Union[float, str] = 50,
             output: str = "numbers", alphabet_size: Union[int, str] = 2, alphabet: Optional[str] = None,
             partition: str = "frequency", seed: Optional[int] = None) -> Union[npt.NDArray[np.float64], bytes]: ...
def read_fasta(path: FileName) -> List[Tuple[str, bytes]]: ...
