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
Number = Union[str, int, float]
# A rectangle (x0, y0, x1, y1) in area units or its text "X0:Y0:X1:Y1"; a zoom (cx, cy, factor)
# or "CX:CY:F"; a size in pixels, the width or (width, height).
View = Union[tuple[Number, Number, Number, Number], str, None]
Zoom = Union[tuple[Number, Number, Number], str, None]
Size = Union[int, tuple[int, int], None]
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
    """A Curvarium picture with the record of the generations that drew it, seen through a
    view (the 401 x 401 area by default)."""

    @property
    def pixels(self) -> npt.NDArray[np.uint8]:
        """The picture as a read-only (height, width, 3) RGB array, rows from the top, no
        copy."""
    @property
    def record(self) -> str:
        """The exact record of the generations and the view, one line that redraw() and
        curvarium-render --from read."""
    @property
    def view(self) -> tuple[str, str, str, str]:
        """The rectangle shown, (x0, y0, x1, y1) in area units as exact texts."""
    @property
    def size(self) -> tuple[int, int]:
        """(width, height) in pixels."""
    @property
    def dpi(self) -> int | None:
        """The print resolution the PNG records."""
    def zoomed(self, x: int, y: int, factor: Number = 2) -> Picture:
        """Magnified factor times about pixel (x, y), which keeps its place."""
    def zoomed_to(self, x0: int, y0: int, x1: int, y1: int) -> Picture:
        """Zoomed to the frame dragged from pixel (x0, y0) to (x1, y1)."""
    def zoomed_by_wheel(self, x: int, y: int, notches: int) -> Picture:
        """A mouse wheel turned about pixel (x, y): 5/4 a notch forward, 4/5 back."""
    def zoomed_out(self) -> Picture:
        """Reduced by half about the middle pixel."""
    def panned(self, dx: int, dy: int) -> Picture:
        """Moved by (dx, dy) pixels."""
    def __getstate__(self) -> tuple[str, str | None, int | None]:
        """Pickled as its record, view and print resolution; drawn again when unpickled."""
    def __setstate__(self, state: tuple[str, str | None, int | None]) -> None: ...
    def __copy__(self) -> Picture: ...
    def __deepcopy__(self, memo: object) -> Picture: ...
    def png(self, *, rows: tuple[int, int] | None = None) -> bytes:
        """The PNG file curvarium-render writes for this picture, with its record."""
    def svg(self) -> bytes:
        """The SVG document curvarium-render writes for this picture, with its record."""
    def save(
        self, path: Union[str, bytes, os.PathLike[str]], *, rows: tuple[int, int] | None = None
    ) -> None:
        """Writes the file curvarium-render writes; the format follows the name's ending
        (.png, .bmp, .gif, .svg or .plot.svg). The file is written whole or not at all."""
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
    def save(self, path: Union[str, bytes, os.PathLike[str]], *, delay: int = 80) -> None:
        """Writes the animation curvarium-render --sweep writes (.gif, .webp, .webm, .mp4)."""
    def gif(self, *, delay: int = 80) -> bytes:
        """The animated GIF of every frame."""
    def _repr_html_(self) -> str: ...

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
    view: View = None,
    zoom: Zoom = None,
    size: Size = None,
    scale: int | None = None,
    dpi: int | None = None,
) -> Picture:
    """Draws one picture on a fresh area, as curvarium-render does with the same options,
    through a view when one is given."""

def redraw(
    record_or_path: Union[str, bytes, os.PathLike[str]],
    *,
    view: View = None,
    zoom: Zoom = None,
    size: Size = None,
    scale: int | None = None,
    dpi: int | None = None,
) -> Picture:
    """Draws again what a record line, or a file (PNG, SVG, record or examples-log line),
    records, through its view or the one the view arguments make of it."""

LONGEST_LINE: int

def redraw_line(
    line: Union[str, bytes],
    *,
    seed: int | None = None,
    format: str | None = None,
    view: View = None,
    zoom: Zoom = None,
    size: Size = None,
    scale: int | None = None,
    dpi: int | None = None,
) -> Picture | None:
    """Draws one line of a batch (a record or an examples-log line) as curvarium-render
    --batch draws it; None for a blank line or a comment."""

def is_examples_line(line: Union[str, bytes]) -> bool:
    """Whether redraw_line() reads the line as a line of the examples log (six decimals and no
    seed)."""

def sweep(
    name: Literal["a", "b", "c", "d", "M", "N", "view"],
    start: Union[str, int, float, View],
    stop: Union[str, int, float, View],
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
    view: View = None,
    zoom: Zoom = None,
    size: Size = None,
    scale: int | None = None,
    dpi: int | None = None,
) -> Sweep:
    """The frames of a family of pictures, drawn one at a time as they are asked for: a box
    running from start to stop, or with name "view" a steady zoom from the rectangle start
    (None: the view the arguments give) to the rectangle stop."""

def recommended() -> list[dict[str, str]]:
    """The 38 recommended sets as draw()'s keyword arguments, set k at index k - 1."""
