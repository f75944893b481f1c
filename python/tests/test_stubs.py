# SPDX-License-Identifier: MIT
import ast
import pathlib

import quorvant


def test_the_stubs_describe_every_public_name():
    stub = pathlib.Path(quorvant.__file__).with_name("__init__.pyi")
    names = set()
    for node in ast.parse(stub.read_text()).body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
    assert set(quorvant.__all__) <= names
    assert (stub.parent / "py.typed").exists()
