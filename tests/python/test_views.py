# SPDX-License-Identifier: GPL-3.0-or-later
"""Views and posters: draw() through a rectangle, a zoom, a size or a scale gives the pixels
and files of curvarium-render with the same options, a picture drawn again from its file keeps
its view, and the window's moves make new pictures."""

import numpy as np
import pytest

import curvarium
from conftest import bmp_pixels

# draw()'s arguments and the renderer's options for the same view: a rectangle as numbers and
# as a text, floats written as repr() writes them, a zoom with a size of another shape, a
# rectangle that sets the height, and a poster in several bands with a print resolution.
VIEWS = {
    "rectangle": (dict(type="hopalong", N=100000, view=(100, 100, 200, 200)),
                  ["--type", "hopalong", "-N", "100000", "--view", "100:100:200:200"]),
    "float corners": (dict(type="epicycloid", a=42, b=13, c=2, d=7.5, N="$71",
                           view=(0.1, -3, 401, 400.5)),
                      ["--type", "epicycloid", "-a", "42", "-b", "13", "-c", "2", "-d", "7.5",
                       "-N", "$71", "--view", "0.1:-3:401:400.5"]),
    "zoom and size": (dict(type="mandelbrot", N=30, zoom=(280, 200, 4), size=(320, 200)),
                      ["--type", "mandelbrot", "-N", "30", "--zoom", "280:200:4", "--size",
                       "320x200"]),
    "text and width": (dict(type="dragoncurve", scheme="random", N=20000, seed=3,
                            view="-20:-10.5:420:410", size=500),
                       ["--type", "dragoncurve", "--scheme", "random", "-N", "20000", "--seed",
                        "3", "--view", "-20:-10.5:420:410", "--size", "500"]),
    "poster": (dict(type="kochsnowflake", a=6, c=0.601, N=4, scale=6, dpi=300),
               ["--type", "kochsnowflake", "-a", "6", "-c", "0.601", "-N", "4", "--scale", "6",
                "--dpi", "300"]),
}


@pytest.fixture(scope="module", params=VIEWS.values(), ids=VIEWS.keys())
def view_case(request):
    arguments, options = request.param
    return curvarium.draw(**arguments), options


def test_a_view_gives_the_renderers_pixels_files_and_record(renderer, view_case):
    picture, options = view_case
    bmp = bmp_pixels(renderer.file(".bmp", *options))
    assert picture.pixels.shape == bmp.shape
    assert picture.size == (bmp.shape[1], bmp.shape[0])
    assert np.array_equal(picture.pixels, bmp)
    assert picture.png() == renderer.file(".png", *options)
    assert picture.record == renderer.run(*options, "--print-record").stdout.decode().strip()
    assert "view=" in picture.record


def test_a_view_is_saved_and_drawn_again_as_recorded(renderer, view_case, tmp_path):
    picture, options = view_case
    for suffix in (".png", ".bmp", ".gif"):
        path = tmp_path / f"view{suffix}"
        if picture.dpi and suffix == ".gif":
            refusal = renderer.run(*options, "-o", path.name).stderr.decode().splitlines()[0]
            with pytest.raises(ValueError) as refused:
                picture.save(path)
            assert "curvarium-render: --" + str(refused.value) == refusal
            assert not path.exists()
            continue
        picture.save(path)
        assert path.read_bytes() == renderer.file(suffix, *options)
    again = curvarium.redraw(tmp_path / "view.png", dpi=picture.dpi)
    assert again.record == picture.record
    assert again.view == picture.view and again.size == picture.size
    assert again.png() == picture.png()
    assert curvarium.redraw(picture.record).record == picture.record


def test_redraw_changes_the_recorded_view_as_the_renderers_options_after_from(renderer):
    picture = curvarium.draw("hopalong", N=100000, view=(100, 100, 200, 200))
    resized = curvarium.redraw(picture.record, size=(300, 150))
    assert resized.view == ("100", "100", "200", "200") and resized.size == (300, 150)
    assert resized.png() == renderer.from_record(picture.record, ".png", "--size", "300x150")
    whole = curvarium.redraw(picture.record, view=(0, 0, 401, 401))
    assert "view=" not in whole.record and whole.size == (401, 401)


def test_the_windows_moves_make_new_pictures_through_the_moved_view(renderer):
    picture = curvarium.draw("hopalong", N=100000, view=(100, 100, 200, 200), size=300)
    # Pixel 150 of 300 shows area point 150, which keeps its place at 4 times.
    zoomed = picture.zoomed(150, 150, 4)
    assert zoomed.view == ("137.5", "137.5", "162.5", "162.5") and zoomed.size == (300, 300)
    assert picture.zoomed_out().view == ("50", "50", "250", "250")
    moved = [zoomed, picture.panned(30, -15), picture.zoomed_to(10, 20, 70, 50),
             picture.zoomed_by_wheel(0, 299, -3)]
    for new in moved:
        assert new.record.split(" type=", 1)[1] == picture.record.split(" type=", 1)[1]
        rectangle = ":".join(new.view)
        assert new.png() == renderer.from_record(picture.record, ".png", "--view", rectangle,
                                                 "--size", "300x300")
    assert picture.view == ("100", "100", "200", "200")


# Views the renderer refuses: draw()'s arguments and the renderer's options.
REFUSED_VIEWS = [
    (dict(view="1:2:3"), ["--view", "1:2:3"]),
    (dict(view="x" * 200), ["--view", "x" * 200]),
    (dict(view=(5, 5, 5, 6)), ["--view", "5:5:5:6"]),
    (dict(view=("100000000000000000000", 0, "100000000000000001000", 401)),
     ["--view", "100000000000000000000:0:100000000000000001000:401"]),
    (dict(zoom=(1, 1, -1)), ["--zoom", "1:1:-1"]),
    (dict(zoom="1:1"), ["--zoom", "1:1"]),
    (dict(size=40000), ["--size", "40000"]),
    (dict(size=(10, 0)), ["--size", "10x0"]),
    (dict(size=10**200), ["--size", "1" + "0" * 200]),
    (dict(scale=82), ["--scale", "82"]),
    (dict(dpi=0), ["--dpi", "0"]),
]


@pytest.mark.parametrize("arguments, options", REFUSED_VIEWS)
def test_views_the_renderer_refuses_raise_its_message(renderer, arguments, options):
    result = renderer.run("--type", "hopalong", *options, "-o", "refused.png")
    assert result.returncode == 1
    message = result.stderr.decode().splitlines()[0].removeprefix("curvarium-render: ")
    with pytest.raises(ValueError) as refused:
        curvarium.draw("hopalong", **arguments)
    assert str(refused.value) == message
    assert len(message) < 200


def test_a_moved_view_that_goes_too_deep_is_refused():
    picture = curvarium.draw("hopalong", N=1000)
    with pytest.raises(ValueError, match="too deep"):
        picture.zoomed(200, 200, "1e18")
    with pytest.raises(ValueError, match="factor must be positive"):
        picture.zoomed(200, 200, 0)


WRONG_VIEW_ARGUMENTS = [
    (TypeError, "view must be (x0, y0, x1, y1) or a str", dict(view=5)),
    (ValueError, "view must be (x0, y0, x1, y1) or a str 'X0:Y0:X1:Y1', not 3 numbers",
     dict(view=(1, 2, 3))),
    (TypeError, "x1 must be a str, an int or a float, not NoneType", dict(view=(1, 2, None, 4))),
    (TypeError, "width must be an int, not float", dict(size=(1.5, 2))),
    (TypeError, "dpi must be an int, not bool", dict(dpi=True)),
    (ValueError, "give view or zoom, not both", dict(view=(0, 0, 1, 1), zoom=(0, 0, 2))),
    (ValueError, "give size or scale, not both", dict(size=100, scale=2)),
]


@pytest.mark.parametrize("kind, message, arguments", WRONG_VIEW_ARGUMENTS)
def test_view_arguments_of_the_wrong_kind(kind, message, arguments):
    with pytest.raises(kind) as error:
        curvarium.draw("hopalong", **arguments)
    assert str(error.value).startswith(message)


def test_a_view_has_no_svg():
    with pytest.raises(ValueError, match="a view is written as PNG, BMP or GIF, not as SVG"):
        curvarium.draw("hopalong", N=1000, scale=2).svg()


def test_bands_of_a_poster_are_the_renderers_and_join_into_the_whole(renderer, tmp_path):
    arguments, options = VIEWS["poster"]
    poster = curvarium.draw(**arguments)
    height = poster.size[1]
    bands = [(0, 1000), (1000, height)]
    for number, (first, end) in enumerate(bands):
        band = poster.png(rows=(first, end))
        assert band == renderer.file(".png", *options, "--rows", f"{first}:{end}")
        (tmp_path / f"band{number}.png").write_bytes(band)
    poster.save(tmp_path / "band.bmp", rows=[5, 7])
    assert (tmp_path / "band.bmp").read_bytes() == renderer.file(".bmp", *options, "--rows", "5:7")
    joined = renderer.run("--join", str(tmp_path / "band0.png"), "--join",
                          str(tmp_path / "band1.png"), "-o", str(tmp_path / "joined.png"))
    assert joined.returncode == 0, joined.stderr
    assert (tmp_path / "joined.png").read_bytes() == poster.png()
    with pytest.raises(ValueError, match="rows 0:9999 are not within the picture's 2406 rows"):
        poster.png(rows=(0, 9999))
    with pytest.raises(ValueError, match=r"^bad rows '\(7, 5\)': give \(first, end\)"):
        poster.png(rows=(7, 5))
    with pytest.raises(TypeError, match="rows must be"):
        poster.png(rows="0:5")
    with pytest.raises(ValueError, match="a band of rows is written as PNG or BMP"):
        curvarium.draw("hopalong", N=1000, scale=2).save(tmp_path / "band.gif", rows=(0, 5))
