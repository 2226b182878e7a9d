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
    ("x", 1, 2, 3, "the swept name must be a, b, c, d, M, N or view, not 'x'"),
    ("a", 1, 2, 0, "frames must be 1 or more"),
    ("a", "one", 2, 3, ""),
    ("N", 1.5, 2, 3, ""),
])
def test_sweeps_that_cannot_run(name, start, stop, frames, message):
    with pytest.raises(ValueError, match=message):
        curvarium.sweep(name, start, stop, frames, type="epicycloid")


# sweep()'s arguments and the renderer's options for the same animation: a box sweep, a zoom
# from the whole area to a rectangle at another size, and a zoom from a rectangle given as the
# first frame's view; in every animation format the renderer writes here.
ANIMATIONS = {
    "box": (dict(name="c", start=1, stop="3", frames=4, type="epicycloid", a=42, b=13, d=7,
                 N=113),
            ["--type", "epicycloid", "-a", "42", "-b", "13", "-d", "7", "-N", "113", "--sweep",
             "c=1:3", "--frames", "4"]),
    "zoom": (dict(name="view", start=None, stop=(100, 100, 200, 200), frames=5, type="hopalong",
                  N=100000, size=(240, 200)),
             ["--type", "hopalong", "-N", "100000", "--size", "240x200", "--sweep",
              "view=100:100:200:200", "--frames", "5"]),
    "zoom from a view": (dict(name="view", start="90:90:300:300", stop=(150, 150, 160, 160),
                              frames=3, type="dragoncurve", N=20000, seed=5),
                         ["--type", "dragoncurve", "-N", "20000", "--seed", "5", "--view",
                          "90:90:300:300", "--sweep", "view=150:150:160:160", "--frames", "3"]),
}


@pytest.mark.parametrize("arguments, options", ANIMATIONS.values(), ids=ANIMATIONS.keys())
def test_a_saved_sweep_is_the_renderers_animation(renderer, tmp_path, arguments, options):
    frames = curvarium.sweep(**arguments)
    for suffix in (".gif", ".webp"):
        expected = renderer.run(*options, "--delay", "120", "-o", f"expected{suffix}")
        if expected.returncode != 0 and suffix != ".gif":
            continue  # a format this build has no library for
        assert expected.returncode == 0, expected.stderr
        frames.save(tmp_path / f"sweep{suffix}", delay=120)
        assert (tmp_path / f"sweep{suffix}").read_bytes() == (
            renderer.folder / f"expected{suffix}").read_bytes()
    assert frames.gif(delay=120) == (tmp_path / "sweep.gif").read_bytes()
    # The frames iterated are the frames saved, and a notebook shows the animation playing.
    assert [picture.size for picture in frames] == [frames_size(options)] * arguments["frames"]
    assert frames._repr_html_().startswith('<img src="data:image/gif;base64,R0lGOD')


def frames_size(options):
    if "--size" in options:
        width, height = options[options.index("--size") + 1].split("x")
        return int(width), int(height)
    return 401, 401


def test_a_saved_sweep_with_a_bad_frame(tmp_path):
    path = tmp_path / "sweep.gif"
    # N of the epicycloid must be 1 or more: the last frame is refused before anything is drawn.
    with pytest.raises(curvarium.ParameterRefused, match=r"^frame 3 of 3 \(N=-1\) refused:\n"):
        curvarium.sweep("N", 3, -1, 3, type="epicycloid", a=42, b=13, c=2, d=7).save(path)
    assert not path.exists()
    # An arithmetic error in the last frame keeps the frames before it.
    frames = curvarium.sweep("a", 1, 1e30, 2, type="hopalong", N=100000)
    with pytest.raises(curvarium.ArithmeticFault, match=r"^frame 2 of 2 \(a=1e\+30\): ") as fault:
        frames.save(path)
    assert path.read_bytes() == curvarium.sweep("a", 1, 1e30, 1, type="hopalong", N=100000).gif()
    assert fault.value.picture.record.startswith("curvarium-record/1 type=hopalong")
    with pytest.raises(ValueError, match="must end in .gif, .webp, .webm or .mp4"):
        frames.save(tmp_path / "sweep.png")
    with pytest.raises(ValueError, match="bad delay '-1'"):
        frames.save(path, delay=-1)
    with pytest.raises(ValueError, match="^view: the rectangle must have a positive width"):
        curvarium.sweep("view", None, (5, 5, 5, 6), 3, type=0)


def test_an_animation_refuses_a_print_resolution_and_a_library_format_a_zero_delay(tmp_path):
    with_dpi = curvarium.sweep("N", 10, 50, 2, type="mandelbrot", dpi=300)
    assert next(iter(with_dpi)).dpi == 300
    for name in ("sweep.gif", "sweep.webp"):
        with pytest.raises(ValueError, match=f"^dpi is for pictures, not for the animation '.*{name}'"):
            with_dpi.save(tmp_path / name)
        assert not (tmp_path / name).exists()
    with pytest.raises(ValueError, match="^dpi is for pictures"):
        with_dpi.gif()
    frames = curvarium.sweep("N", 10, 50, 2, type="mandelbrot")
    with pytest.raises(ValueError, match="^delay 0 gives '.*sweep.webp' no frame rate"):
        frames.save(tmp_path / "sweep.webp", delay=0)
    assert list(tmp_path.iterdir()) == []
    frames.save(tmp_path / "sweep.gif", delay=0)
    assert (tmp_path / "sweep.gif").read_bytes() == frames.gif(delay=0)
