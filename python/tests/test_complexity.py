# SPDX-License-Identifier: MIT
import errno
import pathlib

import numpy as np
import pytest

import quorvant
from conftest import SAMPLE_DIR, project_groups, run_cli

SAMPLE_FILES = sorted(name for files in project_groups().values() for name in files)


def without_clock(report):
    # The date and the seconds differ from one run to the next.
    return [line for line in report.split(b"\r\n")
            if not line.startswith((b"Compute Grammar Complexity ", b"Time needed: "))]


@pytest.mark.parametrize("name", SAMPLE_FILES)
def test_sample_file_matches_the_command_line_report(name, in_samples):
    cli = run_cli("complexity", "--report", "--rule-frequency", name)
    grammar = quorvant.complexity(pathlib.Path(name))
    assert without_clock(grammar.report(rule_frequency=True)) == without_clock(cli)
    assert f"Grammatical Complexity = {grammar.K}\r\n".encode() in cli
    # The rule objects hold what the report's rule table lists.
    table = cli.split(b"Freq.\tRule\tExpands to\r\n")[1].split(b"\r\n\r\n")[0].split(b"\r\n")
    rows = [line.split(b"\t") for line in table if line]
    assert [(str(r.frequency).encode(), b"[%d]-->" % r.number + r.text, r.expansion)
            for r in grammar.rules] == [tuple(row) for row in rows]
    assert f"Sequence Length = {grammar.length}\r\n".encode() in cli


@pytest.mark.parametrize("engine", ["fast", "reference"])
def test_engines_agree_on_a_sample_file(engine):
    path = SAMPLE_DIR / "maps" / "lorenz-x.txt"
    assert quorvant.complexity(path, engine=engine).K == quorvant.complexity(path).K


@pytest.mark.parametrize("text, offset, dtype", [
    (b"abracadabra" * 40, 1000, np.int32),
    (b"ACGTTGCAACGT" * 30 + b"ACGGT", 70000, np.int64),
    (bytes(range(200)) * 3, -500, np.int32),
], ids=["text-int32", "dna-int64", "negative-int32"])
def test_integer_symbols_give_the_k_of_a_byte_text_with_the_same_pattern(text, offset, dtype):
    values = np.frombuffer(text, dtype=np.uint8).astype(dtype) + offset
    assert values.max() > 255 or values.min() < 0
    symbols = quorvant.complexity(values)
    letters = quorvant.complexity(text, charset="none")
    assert (symbols.K, symbols.length) == (letters.K, letters.length)
    assert np.array_equal(symbols.sequence, letters.sequence)
    assert np.array_equal(symbols.alphabet, np.unique(values, return_index=True)[0][
        np.argsort(np.unique(values, return_index=True)[1])])
    expansion = symbols.rules[-1].expansion
    assert expansion.dtype == np.int64 and bytes((expansion - offset).astype(np.uint8)) == letters.rules[-1].expansion
    first = int(values[0])
    assert f"Alphabet: <{first}>".encode() in symbols.report()


def test_integer_symbols_beyond_the_engine_limit_are_refused():
    values = np.arange(quorvant.MAX_INTEGER_SYMBOLS + 1, dtype=np.int32)
    # All distinct: the reference engine is the quicker one then.
    assert quorvant.complexity(values[:-1], engine="reference").length == quorvant.MAX_INTEGER_SYMBOLS
    with pytest.raises(ValueError, match="data: more than 65535 distinct symbols"):
        quorvant.complexity(values)


def test_str_bytes_and_file_give_the_same_grammar(tmp_path):
    text = "Grüße aus Köln, Grüße aus Bonn\r\n"
    path = tmp_path / "text.txt"
    path.write_bytes(text.encode("latin-1"))
    data = (text, text.encode("latin-1"), bytearray(text.encode("latin-1")), path)
    ks = {quorvant.complexity(item).K for item in data}
    assert len(ks) == 1


@pytest.mark.parametrize("call, error, message", [
    (lambda: quorvant.complexity(pathlib.Path("/nonexistent/sequence.txt")), FileNotFoundError, "sequence.txt"),
    (lambda: quorvant.complexity(b"ACGT", charset="dna"), ValueError, "charset"),
    (lambda: quorvant.complexity(b"ACGT", engine="slow"), ValueError, "engine"),
    (lambda: quorvant.complexity(b"A"), ValueError, "fewer than 2 symbols"),
    (lambda: quorvant.complexity("Ωμέγα"), ValueError, "Latin-1"),
    (lambda: quorvant.complexity(12345), TypeError, "data"),
    (lambda: quorvant.complexity(np.array([0.5, 1.5])), TypeError, "data"),
    (lambda: quorvant.complexity(np.zeros((2, 2), dtype=int)), ValueError, "data"),
    (lambda: quorvant.complexity(np.array([1, 2, 1, 2]), corpus=SAMPLE_DIR / "texts" / "grammar-notes.txt"),
     ValueError, "corpus"),
    (lambda: quorvant.profile(b"ACGT" * 10, 1), ValueError, "window"),
    (lambda: quorvant.profile(b"ACGT" * 10, 4, step=0), ValueError, "step"),
    (lambda: quorvant.entropy(b"ACGT", charset="latin"), ValueError, "charset"),
    (lambda: quorvant.surrogates(b"ACGT", 0), ValueError, "count"),
    (lambda: quorvant.surrogates(b"ACGT", 3, preserve="quads"), ValueError, "preserve"),
    (lambda: quorvant.surrogates(b"ACG", 3, preserve="triples"), ValueError, "too few"),
    (lambda: quorvant.read_fasta(pathlib.Path("/nonexistent.fa")), FileNotFoundError, "nonexistent.fa"),
    (lambda: quorvant.complexity(b"ACGT", corpus=5), TypeError, "corpus"),
])
def test_errors_name_the_argument(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_missing_file_raises_oserror_with_errno_and_name():
    with pytest.raises(OSError) as caught:
        quorvant.complexity(pathlib.Path("missing.txt"))
    assert (caught.value.errno, caught.value.filename) == (errno.ENOENT, "missing.txt")
    with pytest.raises(OSError) as caught:
        quorvant.complexity(SAMPLE_DIR)
    assert caught.value.errno == errno.EISDIR


def test_corpus_report_matches_the_command_line(in_samples):
    corpus = "texts/grammar-notes.txt"
    cli = run_cli("complexity", "--report", "--corpus", corpus, "waves/sine-50.txt")
    grammar = quorvant.complexity(pathlib.Path("waves/sine-50.txt"), corpus=corpus)
    assert without_clock(grammar.report()) == without_clock(cli)


@pytest.mark.parametrize("charset", ["default", "control", "none", "fasta"])
def test_charsets_filter_bytes_as_the_command_line(charset, tmp_path):
    path = tmp_path / "records.fa"
    path.write_bytes(b">first record\r\nACGT ACGT\tAC\r\n;comment\nGGT\x01\x02TTA\n>second\nACCA\n")
    cli = run_cli("entropy", "--charset", charset, path).decode().splitlines()[1].split("\t")
    assert quorvant.entropy(path, charset=charset)[:2] == (int(cli[1]), int(cli[2]))
    assert quorvant.entropy(path.read_bytes(), charset=charset) == quorvant.entropy(path, charset=charset)


def test_profile_matches_the_command_line(in_samples):
    rows = run_cli("complexity", "--window", "500", "--step", "250", "maps/henon-x.txt").decode().splitlines()[1:]
    windows = quorvant.profile(pathlib.Path("maps/henon-x.txt"), 500, step=250)
    assert [(str(w["start"]), str(w["end"]), str(w["K"])) for w in windows] == [
        tuple(row.split("\t")[1:4]) for row in rows]


def test_symbols_and_read_fasta(tmp_path):
    assert quorvant.symbols(b"abca\n") == [(b"a", 97, 2), (b"b", 98, 1), (b"c", 99, 1), (b"\n", 10, 1)]
    path = tmp_path / "two.fa"
    path.write_bytes(b">one\nAC\nGT\n>two words\nTTA\n")
    assert quorvant.read_fasta(path) == [("one", b"ACGT"), ("two words", b"TTA")]


@pytest.mark.parametrize("preserve", ["symbols", "frequencies", "pairs", "triples"])
def test_surrogates_repeat_with_a_seed_and_match_the_command_line(in_samples, preserve):
    name = "maps/logistic-r3.5.txt"
    cli = run_cli("surrogates", "--count", "9", "--seed", "42", "--preserve", preserve, name).decode().splitlines()
    header, row = cli[0].split("\t"), cli[1].split("\t")
    result = quorvant.surrogates(pathlib.Path(name), 9, seed=42, threads=1, preserve=preserve)
    assert result.preserve == row[header.index("preserve")] == preserve
    assert result.Cm == int(row[header.index("Cm")])
    for field in ("R", "C", "sd", "z", "p"):
        assert float("%.15g" % getattr(result, field)) == float(row[header.index(field)])
    assert len(result.K) == 9 and result.C == result.K.mean()
    assert np.array_equal(quorvant.surrogates(pathlib.Path(name), 9, seed=42, preserve=preserve).K, result.K)
