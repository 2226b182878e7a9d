# SPDX-License-Identifier: GPL-3.0-or-later
"""The type stub beside the module says what the module's own docstrings say where both count
or list something: the recommended sets and the file endings a save() takes."""

import ast
import re
from pathlib import Path

import curvarium

STUB = Path(curvarium.__file__).with_name("curvarium.pyi")


def stub_docstrings() -> dict[str, str]:
    """Each documented function and method of the stub by its dotted name ("Picture.save")."""
    docs = {}
    for node in ast.parse(STUB.read_text(encoding="utf-8")).body:
        if isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and ast.get_docstring(item):
                    docs[f"{node.name}.{item.name}"] = ast.get_docstring(item)
        elif isinstance(node, ast.FunctionDef) and ast.get_docstring(node):
            docs[node.name] = ast.get_docstring(node)
    return docs


def module_docstring(dotted: str) -> str:
    item = curvarium
    for part in dotted.split("."):
        item = getattr(item, part)
    return item.__doc__ or ""


def file_endings(text: str) -> set[str]:
    return set(re.findall(r"(?<![\w.])\.[a-z][a-z0-9]*(?:\.[a-z]+)?\b", text))


def recommended_counts(text: str) -> set[str]:
    return set(re.findall(r"\b(\d+) recommended", text))


def test_the_stub_counts_and_lists_as_the_module_does():
    docs = stub_docstrings()
    assert "recommended" in docs and "Picture.save" in docs
    assert recommended_counts(docs["recommended"]) == {str(len(curvarium.recommended()))}
    for name, doc in docs.items():
        module_doc = module_docstring(name)
        assert file_endings(doc) <= file_endings(module_doc), name
        if file_endings(module_doc) and "save" in name:
            assert file_endings(doc) == file_endings(module_doc), name
        assert recommended_counts(doc) <= recommended_counts(module_doc), name
