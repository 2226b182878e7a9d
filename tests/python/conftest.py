# SPDX-License-Identifier: GPL-3.0-or-later
"""What the tests of the Python module share: the renderer they compare it with, run as a
program, and a reader of the 24-bit BMP files it writes."""

import os
import subprocess
from pathlib import Path

import numpy as np
import pytest


@pytest.fixture(scope="session")
def render_program() -> str:
    program = os.environ.get("CURVARIUM_RENDER", "")
    if not os.access(program, os.X_OK):
        pytest.fail("CURVARIUM_RENDER must name the built curvarium-render")
    return program


class Renderer:
    """curvarium-render run in a scratch folder."""

    def __init__(self, program: str, folder: Path):
        self.program = program
        self.folder = folder

    def run(self, *args: str, stdin: bytes | None = None) -> subprocess.CompletedProcess:
        return subprocess.run([self.program, *args], input=stdin, capture_output=True,
                              cwd=self.folder, check=False)

    def file(self, suffix: str, *args: str) -> bytes:
        """The file the renderer writes with ARGS and -o FILE.SUFFIX."""
        out = self.folder / f"out{suffix}"
        out.unlink(missing_ok=True)
        result = self.run(*args, "-o", str(out))
        assert out.exists(), result.stderr.decode()
        return out.read_bytes()

    def from_record(self, record: str, suffix: str, *args: str) -> bytes:
        source = self.folder / "record.txt"
        source.write_text(record + "\n")
        return self.file(suffix, "--from", str(source), *args)


@pytest.fixture
def renderer(render_program: str, tmp_path: Path) -> Renderer:
    return Renderer(render_program, tmp_path)


def bmp_pixels(bmp: bytes) -> np.ndarray:
    """The pixels of a bottom-up 24-bit BMP as (height, width, 3) RGB rows from the top."""
    assert bmp[:2] == b"BM"
    offset = int.from_bytes(bmp[10:14], "little")
    width = int.from_bytes(bmp[18:22], "little", signed=True)
    height = int.from_bytes(bmp[22:26], "little", signed=True)
    assert int.from_bytes(bmp[28:30], "little") == 24 and height > 0
    stride = (width * 3 + 3) // 4 * 4
    rows = np.frombuffer(bmp, np.uint8, stride * height, offset).reshape(height, stride)
    return rows[::-1, : width * 3].reshape(height, width, 3)[:, :, ::-1]
