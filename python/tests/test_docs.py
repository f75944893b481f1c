# SPDX-License-Identifier: MIT
import re

from conftest import SOURCE_DIR


def test_the_walk_through_of_docs_python_md_runs(tmp_path, monkeypatch):
    text = (SOURCE_DIR / "docs" / "python.md").read_text(encoding="utf-8")
    blocks = re.findall(r"^```python\n(.*?)^```", text, flags=re.S | re.M)
    assert len(blocks) >= 5
    (tmp_path / "samples").symlink_to(SOURCE_DIR / "samples")
    monkeypatch.chdir(tmp_path)
    namespace = {}
    for block in blocks:
        exec(compile(block, "docs/python.md", "exec"), namespace)
    assert (tmp_path / "profile.png").stat().st_size > 0
    assert namespace["newick"].endswith(";") and "lorenz-x.txt" in namespace["newick"]
