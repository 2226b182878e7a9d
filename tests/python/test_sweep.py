# SPDX-License-Identifier: GPL-3.0-or-later
"""Sweeps give the renderer's frames, one at a time as they are asked for."""

import itertools

import pytest

import curvarium


def test_the_frames_of_a_sweep_are_the_renderers(renderer):
    frames = curvarium.sweep("c", 1, "3", 4, type="epicycloid", a=42, b=13, d=7, N=113)
    result = renderer.run("--type", "epicycloid", "-a", "42", "-b", "13", "-d", "7", "-N", "113",
                          "--sweep", "c=1:3", "--frames", "4", "-o", "f%d.png")
    assert result.returncode == 0, result.stderr
    pictures = list(frames)
    assert len(pictures) == 4
    assert 'c="1.666666666666"' in pictures[1].record
    for number, picture in enumerate(pictures, 1):
        assert picture.png() == (renderer.folder / f"f{number}.png").read_bytes()


def test_whole_numbers_and_random_colours_from_the_start_seed(renderer):
    frames = curvarium.sweep("N", 3, 5, 3, type="hypocycloid", scheme="random", a=3, b=4,
                             c=1.5, d=7, start_seed=77)
    result = renderer.run("--type", "hypocycloid", "--scheme", "random", "-a", "3", "-b", "4",
                          "-c", "1.5", "-d", "7", "--start-seed", "77", "--sweep", "N=3:5",
                          "--frames", "3", "-o", "f%d.png")
    assert result.returncode == 0, result.stderr
    for number, picture in enumerate(frames, 1):
        assert f'N="{number + 2}"' in picture.record
        assert picture.png() == (renderer.folder / f"f{number}.png").read_bytes()


def test_frames_are_drawn_when_asked_for_and_a_failing_frame_does_not_end_the_sweep():
    # Epicycloid N must be 1 or more: the middle frame of N = -1, 0, 1 ... is refused.
    frames = curvarium.sweep("N", 1, -1, 3, type="epicycloid", a=42, b=13, c=2, d=7)
    first = next(frames)
    assert 'N="1"' in first.record
    with pytest.raises(curvarium.ParameterRefused):
        next(frames)
    with pytest.raises(curvarium.ParameterRefused):
        next(frames)
    assert list(frames) == []
    # A sweep too long to draw whole gives its first frames at once.
    endless = curvarium.sweep("c", 1, 2, 2**31 - 1, type="epicycloid", a=42, b=13, d=7, N=113)
    assert len(list(itertools.islice(endless, 2))) == 2


@pytest.mark.parametrize("name, start, stop, frames, message", [
    ("x", 1, 2, 3, "the swept box must be a, b, c, d, M or N, not 'x'"),
    ("a", 1, 2, 0, "frames must be 1 or more"),
    ("a", "one", 2, 3, ""),
    ("N", 1.5, 2, 3, ""),
])
def test_sweeps_that_cannot_run(name, start, stop, frames, message):
    with pytest.raises(ValueError, match=message):
        curvarium.sweep(name, start, stop, frames, type="epicycloid")
