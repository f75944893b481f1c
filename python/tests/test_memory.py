# SPDX-License-Identifier: MIT
import os
import subprocess
import sys
import textwrap

CHILD = textwrap.dedent("""
    import resource
    import numpy as np
    import quorvant

    rng = np.random.default_rng(1)
    text = np.frombuffer(b"ACGT", dtype=np.uint8)[rng.integers(0, 4, 40_000_000, dtype=np.uint8)].tobytes()
    # Room for the interpreter and the text, not for the engine's tables.
    with open("/proc/self/status") as status:
        size = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
    resource.setrlimit(resource.RLIMIT_AS, (size + 150 * 2**20, resource.RLIM_INFINITY))
    for call in (lambda: quorvant.complexity(text), lambda: quorvant.distance([text, text[:1000]])):
        try:
            call()
            print("no error")
        except MemoryError:
            print("MemoryError")
    print(quorvant.complexity(b"ACGTACGTAC").K)
""")


def test_out_of_memory_raises_memoryerror_and_the_interpreter_goes_on():
    result = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True, env=os.environ, timeout=300)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["MemoryError", "MemoryError", "9"]
