# SPDX-License-Identifier: MIT
import numpy as np
import pytest

import quorvant
from conftest import run_cli

CASES = [
    ({"source": "gaussian", "length": 500}, ["--source", "gaussian", "--length", "500"]),
    ({"source": "white", "length": 300, "seed": 7}, ["--source", "white", "--length", "300", "--seed", "7"]),
    ({"source": "logistic", "length": 400, "r": 3.7, "output": "symbols-line", "alphabet_size": 4},
     ["--source", "logistic", "--length", "400", "--r", "3.7", "--output", "symbols-line", "--alphabet-size", "4"]),
    ({"source": "bernoulli", "length": 200, "n": 5, "p": 0.25, "output": "symbols-lines", "alphabet_size": 3,
      "partition": "intervals", "alphabet": "ACGT"},
     ["--source", "bernoulli", "--length", "200", "--n", "5", "--p", "0.25", "--output", "symbols-lines",
      "--alphabet-size", "3", "--partition", "intervals", "--alphabet", "ACGT"]),
    ({"source": "sine", "length": 100, "t": 20}, ["--source", "sine", "--length", "100", "--t", "20"]),
]


@pytest.mark.parametrize("kwargs, args", CASES, ids=[c[0]["source"] for c in CASES])
def test_generate_gives_the_file_of_the_command_line(kwargs, args):
    quorvant.generate("white", 50)  # an earlier draw changes nothing without a seed
    lines = run_cli("generate", *args).split(b"\r\n")[:-1]
    result = quorvant.generate(**kwargs)
    if isinstance(result, bytes):
        assert result == b"".join(lines)
    else:
        assert result.dtype == np.float64 and result.tolist() == [float(line) for line in lines]


@pytest.mark.parametrize("kwargs, message", [
    ({"source": "pink"}, "source"),
    ({"length": 1}, "Sequence Length < 2"),
    ({"source": "logistic", "r": 5}, "Logistic R > 4"),
    ({"output": "symbols-line", "alphabet_size": 5, "alphabet": "ACGT"}, "alphabet: alphabet ACGT has fewer"),
    ({"output": "letters"}, "output"),
    ({"partition": "median", "output": "symbols-line"}, "partition"),
    ({"source": "sine", "t": 0}, "ERROR in SineWave algorithm"),
    ({"length": "many"}, "many"),
])
def test_generate_refuses_bad_settings(kwargs, message):
    with pytest.raises(ValueError, match=message):
        quorvant.generate(**kwargs)
