# SPDX-License-Identifier: MIT
import os
import pathlib
import signal
import threading
import time

import numpy as np
import pytest

import quorvant
from conftest import DATA_DIR, SAMPLE_DIR, project_groups, run_cli


def cli_blocks(text):
    """The D, d and s blocks of quorvant-cli distance as {name: (titles, rows of cells)}."""
    blocks, block = {}, []
    # A row of empty cells separates the blocks.
    for line in text.decode().split("\n") + [""]:
        if line.strip("\t"):
            block.append(line.split("\t"))
        elif block:
            blocks[block[0][0]] = (block[0][1:], [row[1:] for row in block[1:]])
            block = []
    return blocks


@pytest.mark.parametrize("threads", [1, 0], ids=["one-thread", "all-cores"])
def test_chaotic_maps_match_the_command_line_to_the_last_digit(threads, in_samples):
    files = project_groups()["Chaotic maps"]
    cli = cli_blocks(run_cli("distance", "--threads", str(threads or os.cpu_count()), *files))
    result = quorvant.distance([pathlib.Path(name) for name in files], threads=threads)
    assert result.names == [pathlib.Path(name).name for name in files] == cli["D(x,y)"][0]
    assert result.D.tolist() == [[int(cell) for cell in row] for row in cli["D(x,y)"][1]]
    for name, values in (("d(x,y)", result.d), ("s(x,y)", result.s)):
        assert [["%.15g" % v for v in row] for row in values] == [
            ["%.15g" % float(cell) for cell in row] for row in cli[name][1]]


def test_a_corpus_and_a_charset_give_the_command_line_matrix(in_samples):
    files = ["maps/henon-x.txt", "noise/white.txt", "waves/sine-50.txt"]
    corpus = "texts/grammar-notes.txt"
    cli = cli_blocks(run_cli("distance", "--corpus", corpus, "--charset", "control", *files))
    result = quorvant.distance([pathlib.Path(name) for name in files], corpus=corpus, charset="control")
    assert result.D.tolist() == [[int(cell) for cell in row] for row in cli["D(x,y)"][1]]


def test_texts_arrays_and_files_give_the_same_matrix(in_samples):
    files = project_groups()["Chaotic maps"][:3]
    texts = [(SAMPLE_DIR / name).read_bytes() for name in files]
    arrays = [np.frombuffer(t.replace(b"\r\n", b""), dtype=np.uint8).astype(np.int32) * 1000 for t in texts]
    by_file = quorvant.distance([pathlib.Path(n) for n in files], charset="control")
    by_text = quorvant.distance(texts, charset="control", names=["a", "b", "c"])
    by_array = quorvant.distance(arrays)
    assert np.array_equal(by_file.D, by_text.D) and np.array_equal(by_file.D, by_array.D)
    assert by_array.names == ["1", "2", "3"]


def test_frames_for_pandas_and_scikit_bio(in_samples):
    result = quorvant.distance([b"ACGTACGTAC" * 20, b"ACGTTGCA" * 25, b"AAAACCCC" * 25], names=["x", "y", "z"])
    frame = result.to_pandas("D")
    assert list(frame.index) == list(frame.columns) == ["x", "y", "z"]
    assert frame.loc["x", "y"] == result.D[0, 1]
    matrix = result.to_skbio()
    assert matrix.ids == ("x", "y", "z") and matrix["x", "x"] == 0 and matrix["x", "z"] == result.d[0, 2]


@pytest.mark.parametrize("kwargs, error, message", [
    ({"sequences": [b"ACGT", b"ACGA"], "names": ["a", "a"]}, ValueError, "names: \"a\" names two"),
    ({"sequences": [SAMPLE_DIR / "maps" / "henon-x.txt", SAMPLE_DIR / "maps" / ".." / "maps" / "henon-x.txt"]},
     ValueError, "names=\\)"),
    ({"sequences": [b"ACGT", b"ACGA"], "names": ["a"]}, ValueError, "names: 1 names for 2"),
    ({"sequences": [b"ACGT", np.array([1, 2])]}, TypeError, "do not mix"),
    ({"sequences": b"ACGT"}, TypeError, "list of sequences"),
    ({"sequences": [b"ACGT"], "threads": -1}, ValueError, "threads"),
    ({"sequences": [b"ACGT"], "charset": "dna"}, ValueError, "charset"),
    ({"sequences": [np.arange(200), np.arange(100, 400)]}, ValueError, "more than 256 distinct"),
    ({"sequences": [pathlib.Path("/nonexistent/x.txt")]}, FileNotFoundError, "x.txt"),
])
def test_distance_refuses_bad_arguments(kwargs, error, message):
    with pytest.raises(error, match=message):
        quorvant.distance(**kwargs)


def test_progress_is_called_on_the_calling_thread():
    calls = []
    caller = threading.get_ident()
    quorvant.distance([b"ACGTAC" * 30, b"CAGTTA" * 30, b"TTAGCA" * 30], threads=2,
                      progress=lambda done, total: calls.append((done, total, threading.get_ident())))
    assert calls[-1][:2] == (9, 9) and {c[2] for c in calls} == {caller}


def test_an_exception_in_progress_stops_the_work():
    def stop(done, total):
        if done >= 3:
            raise RuntimeError("enough")
    with pytest.raises(RuntimeError, match="enough"):
        quorvant.distance([b"ACGTAC" * 30] * 2 + [b"TTAGCA" * 30] * 2, names="abcd", progress=stop)


def thread_count():
    return len(os.listdir("/proc/self/task"))


def long_distance():
    rng = np.random.default_rng(7)
    sequences = [rng.integers(0, 4, 20000, dtype=np.int32) for _ in range(60)]
    return lambda: quorvant.distance(sequences, threads=2)


def long_complexity():
    # One engine run of several seconds.
    dna = np.frombuffer(b"ACGT", dtype=np.uint8)[np.random.default_rng(7).integers(0, 4, 30_000_000)].tobytes()
    return lambda: quorvant.complexity(dna)


@pytest.mark.parametrize("work", [long_distance, long_complexity], ids=["distance", "complexity"])
def test_ctrl_c_stops_long_work_within_a_second(work):
    call = work()
    before = thread_count()
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.5, interrupt)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        call()
    returned = time.monotonic()
    timer.join()
    assert sent and returned - sent[0] < 1.0
    assert thread_count() == before


def test_other_python_threads_run_during_a_distance():
    rng = np.random.default_rng(3)
    sequences = [rng.integers(0, 4, 20000, dtype=np.int32) for _ in range(12)]
    ticks = []
    done = threading.Event()

    def count():
        while not done.is_set():
            ticks.append(1)
            time.sleep(0.001)

    ticker = threading.Thread(target=count)
    ticker.start()
    started = time.monotonic()
    quorvant.distance(sequences, threads=1)
    seconds = time.monotonic() - started
    done.set()
    ticker.join()
    assert seconds < 0.05 or len(ticks) > 10


def read_matrix(path):
    rows = [line.split("\t") for line in path.read_text().splitlines()]
    names = [row[0] for row in rows[1:]]
    values = np.array([[float(cell) if cell else 0.0 for cell in row[1:len(names) + 1]] for row in rows[1:]])
    return values, names



@pytest.mark.parametrize("method", ["upgma", "wpgma", "nj"])
def test_tree_of_the_demo_matrix_is_the_command_line_newick(method):
    path = DATA_DIR / "demo-matrix.txt"
    values, names = read_matrix(path)
    assert quorvant.tree(values, names, method) + "\n" == run_cli("tree", "--method", method, path).decode()


@pytest.mark.parametrize("args, error, message", [
    ((np.zeros((2, 3)), ["a", "b"]), ValueError, "matrix: a square"),
    ((np.zeros((2, 2)), ["a"]), ValueError, "names: 1 names for 2"),
    ((np.array([[0, 0], [np.nan, 0]]), ["a", "b"]), ValueError, "not a finite"),
    ((np.zeros((2, 2)), ["a", "b"], "nearest"), ValueError, "method"),
    ((np.zeros((2, 2)), 5), TypeError, "names"),
])
def test_tree_refuses_bad_arguments(args, error, message):
    with pytest.raises(error, match=message):
        quorvant.tree(*args)


@pytest.mark.parametrize("call, total", [
    (lambda progress: quorvant.profile(b"ACGTTGCA" * 100, 80, step=40, progress=progress), 19),
    (lambda progress: quorvant.surrogates(b"ACGTTGCA" * 100, 7, seed=1, progress=progress), 7),
    (lambda progress: quorvant.distance([b"ACGT" * 50, b"TTGA" * 50], progress=progress), 5),
], ids=["profile", "surrogates", "distance"])
def test_progress_counts_up_to_the_total(call, total):
    calls = []
    call(lambda done, all_: calls.append((done, all_)))
    assert calls[-1] == (total, total) and all(all_ == total for _, all_ in calls)
    assert [done for done, _ in calls] == sorted(done for done, _ in calls)


def test_distances_on_two_python_threads_at_once_give_the_figures_of_one():
    from concurrent.futures import ThreadPoolExecutor
    rng = np.random.default_rng(5)
    groups = [[rng.integers(0, 4, 3000, dtype=np.int32) for _ in range(8)] for _ in range(4)]
    alone = [quorvant.distance(group, threads=2).D for group in groups]
    with ThreadPoolExecutor(max_workers=4) as pool:
        together = list(pool.map(lambda group: quorvant.distance(group, threads=2).D, groups))
    assert all(np.array_equal(a, b) for a, b in zip(alone, together))
