# SPDX-License-Identifier: MIT
import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("QUORVANT_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
SAMPLE_DIR = SOURCE_DIR / "samples" / "chaos-and-noise"
DATA_DIR = pathlib.Path(__file__).resolve().parent / "data"


def run_cli(*args, cwd=SAMPLE_DIR):
    """quorvant-cli's standard output as bytes; fails the test on a non-zero exit."""
    result = subprocess.run([os.environ["QUORVANT_CLI"], *map(str, args)], cwd=cwd, capture_output=True)
    assert result.returncode == 0, result.stderr.decode(errors="replace")
    return result.stdout


def project_groups():
    """The groups of the sample project as {name: [file names relative to the project]}."""
    groups = {}
    current = None
    for line in (SAMPLE_DIR / "Quorvant.qvp_tv").read_text(encoding="latin-1").splitlines():
        if not line.startswith("\t"):
            current = groups.setdefault(line, [])
        elif line.startswith("\t\t"):
            current.append(line[2:])
    return groups


@pytest.fixture
def in_samples(monkeypatch):
    monkeypatch.chdir(SAMPLE_DIR)
    return SAMPLE_DIR
