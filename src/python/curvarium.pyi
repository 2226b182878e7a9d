# SPDX-License-Identifier: GPL-3.0-or-later
"""Curvarium's mathematical pictures, exact to the pixel."""

import os
from collections.abc import Iterator
from typing import Literal, Union

import numpy as np
import numpy.typing as npt

__version__: str

# A box text: a str is taken exactly as typed; an int is written in decimal, a float as its
# repr() (the shortest decimal that reads back as the same float); None is the window's
# initial text ("1.0", and "2000" for N).
Box = Union[str, int, float, None]
PictureType = Union[str, int]
ColourScheme = Union[str, int]

class CurvariumError(Exception):
    """Base of the errors the module raises for pictures that cannot be drawn."""

class ParameterRefused(CurvariumError, ValueError):
    """The texts failed their tests; nothing was drawn. str() is the program's warning."""

class ArithmeticFault(CurvariumError, ArithmeticError):
    """An arithmetic error stopped the drawing; str() is the program's error text."""

    picture: Picture
    """What the area shows after the error: the picture drawn until then."""

class RecordError(CurvariumError, ValueError):
    """A record or picture file that cannot be read or drawn again as recorded."""

class Picture:
    """A 401 x 401 Curvarium picture with the record of the generations that drew it."""

    @property
    def pixels(self) -> npt.NDArray[np.uint8]:
        """The area as a read-only (401, 401, 3) RGB array, rows from the top, no copy."""
    @property
    def record(self) -> str:
        """The exact record of the generations, one line that redraw() and
        curvarium-render --from read."""
    def png(self) -> bytes:
        """The PNG file curvarium-render writes for this picture, with its record."""
    def svg(self) -> bytes:
        """The SVG document curvarium-render writes for this picture, with its record."""
    def save(self, path: Union[str, os.PathLike[str]]) -> None:
        """Writes the file curvarium-render writes; the format follows the name's ending
        (.png, .svg, .bmp or .gif). The file is written whole or not at all."""
    def then(
        self,
        type: PictureType,
        *,
        scheme: ColourScheme = "groups",
        a: Box = None,
        b: Box = None,
        c: Box = None,
        d: Box = None,
        M: Box = None,
        N: Box = None,
        seed: int | None = None,
        start_seed: int | None = None,
    ) -> Picture:
        """A new picture: this one with another generation drawn on the same area, as
        pressing Generate! again does. The random source goes on from where this picture
        left it unless start_seed is given."""
    def _repr_png_(self) -> bytes: ...

class Sweep(Iterator[Picture]):
    """The frames of a sweep, each drawn when it is asked for."""

    def __next__(self) -> Picture: ...

def draw(
    type: PictureType,
    *,
    scheme: ColourScheme = "groups",
    a: Box = None,
    b: Box = None,
    c: Box = None,
    d: Box = None,
    M: Box = None,
    N: Box = None,
    seed: int | None = None,
    start_seed: int = 0,
) -> Picture:
    """Draws one picture on a fresh area, as curvarium-render does with the same options."""

def redraw(record_or_path: Union[str, os.PathLike[str]]) -> Picture:
    """Draws again what a record line, or a file (PNG, SVG, record or examples-log line),
    records."""

def sweep(
    name: Literal["a", "b", "c", "d", "M", "N"],
    start: Union[str, int, float],
    stop: Union[str, int, float],
    frames: int,
    *,
    type: PictureType,
    scheme: ColourScheme = "groups",
    a: Box = None,
    b: Box = None,
    c: Box = None,
    d: Box = None,
    M: Box = None,
    N: Box = None,
    seed: int | None = None,
    start_seed: int = 0,
) -> Sweep:
    """The frames of a family of pictures, drawn one at a time as they are asked for."""

def recommended() -> list[dict[str, str]]:
    """The 38 recommended sets as draw()'s keyword arguments, set k at index k - 1."""
