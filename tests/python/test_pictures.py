# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures drawn by the module are the renderer's: the same pixels, the same PNG and SVG
bytes, the same records, whether drawn from arguments, from records or over another picture."""

import numpy as np
import pytest

import curvarium
from conftest import bmp_pixels

# Every picture type; the Random scheme from several start seeds; reseeds that differ from
# anything a clock under --seed would give; texts with blanks, hexadecimal and long decimals;
# a pile whose second generation draws its first line from where the first left the pen.
RECORDS = {
    "hopalong": 'curvarium-record/1 type=hopalong scheme=groups a="-1.23456789" b="0.000000449" '
    'c="3" d="1.0" M="20" N="100000" start-seed=0 pen=400,401',
    "circlesquare": 'curvarium-record/1 type=circlesquare scheme=black a="1.0" b="1.0" c="1.0" '
    'd="1.0" M=" 0.0001" N="2000" start-seed=0 pen=400,401',
    "mandelbrot": 'curvarium-record/1 type=mandelbrot scheme=inorder a="1.0" b="1.0" c="1.0" '
    'd="1.0" M="1.0" N="$1E" start-seed=0 pen=400,401',
    "graphtals": 'curvarium-record/1 type=graphtals scheme=random a=" 2" b="1.0" c="1.0" '
    'd="1.0" M="1.0" N="30000" start-seed=7 pen=400,401 reseeds=31337',
    "epicycloid": 'curvarium-record/1 type=epicycloid scheme=groups a="42" b="13" c="2" d="7.5" '
    'M="1.0" N="$71" start-seed=0 pen=400,401',
    "hypocycloid": 'curvarium-record/1 type=hypocycloid scheme=red a="3" b="4" c="1.5" d="7" '
    'M="1.0" N="5" start-seed=0 pen=10,20',
    "corners": 'curvarium-record/1 type=corners scheme=inorder a=" 53.00" b=" 19.00" c="  2.00" '
    'd=" 21.00" M="  0.000001" N="23" start-seed=0 pen=400,401',
    "kochsnowflake": 'curvarium-record/1 type=kochsnowflake scheme=blue a="6" b="1.0" '
    'c="0.6010" d="1.0" M="1.0" N="4" start-seed=0 pen=400,401',
    "dragoncurve": 'curvarium-record/1 type=dragoncurve scheme=random a="1.0" b="1.0" c="1.0" '
    'd="1.0" M="1.0" N="50000" start-seed=99 pen=400,401 reseeds=77777',
    "hopalong random": 'curvarium-record/1 type=hopalong scheme=random a="1.0" b="1.0" c="1.0" '
    'd="1.0" M="40" N="20000" start-seed=4242 pen=400,401',
    "pile": 'curvarium-record/1 type=corners scheme=inorder a=" 13.00" b=" 12.00" c="  2.00" '
    'd=" 21.00" M="  0.000001" N="13" start-seed=0 pen=400,401 ; type=hypocycloid '
    'scheme=random a="3" b="4" c="1.5" d="7" M="1.0" N="5" start-seed=0 pen=200,390 ; '
    'type=dragoncurve scheme=random a="1.0" b="1.0" c="1.0" d="1.0" M="1.0" N="20000" '
    'start-seed=1946 pen=123,45 reseeds=86399999',
}


@pytest.mark.parametrize("record", RECORDS.values(), ids=RECORDS.keys())
def test_a_record_draws_again_as_the_renderer_draws_it(renderer, record):
    picture = curvarium.redraw(record)
    assert picture.record == record
    assert np.array_equal(picture.pixels, bmp_pixels(renderer.from_record(record, ".bmp")))
    assert picture.png() == renderer.from_record(record, ".png")
    assert picture.svg() == renderer.from_record(record, ".svg")


# draw()'s arguments and the renderer's options for the same picture.
DRAWS = [
    (dict(type="hopalong", a=-1.23456789, b="0.000000449", c=3, M=20.0, N=100000),
     ["--type", "hopalong", "-a", "-1.23456789", "-b", "0.000000449", "-c", "3", "-M", "20.0",
      "-N", "100000"]),
    (dict(type=3, scheme="Random", a=" 2", N=30000, seed=4242, start_seed=17),
     ["--type", "3", "--scheme", "random", "-a", " 2", "-N", "30000", "--seed", "4242",
      "--start-seed", "17"]),
    (dict(type="KochSnowflake", scheme=6, a=np.int64(6), c=0.601, N="4"),
     ["--type", "kochsnowflake", "--scheme", "blue", "-a", "6", "-c", "0.601", "-N", "4"]),
    (dict(type="dragoncurve", scheme="random", N=20000, seed=0),
     ["--type", "dragoncurve", "--scheme", "random", "-N", "20000", "--seed", "0"]),
    (dict(type="epicycloid", a=42, b=13, c=np.float64(2.5), d=7, N="$71"),
     ["--type", "epicycloid", "-a", "42", "-b", "13", "-c", "2.5", "-d", "7", "-N", "$71"]),
]


@pytest.mark.parametrize("arguments, options", DRAWS, ids=[d[0]["type"] for d in DRAWS])
def test_draw_gives_the_renderers_picture_for_the_same_texts(renderer, arguments, options):
    picture = curvarium.draw(**arguments)
    assert picture.png() == renderer.file(".png", *options)
    assert picture.record == renderer.run(*options, "--print-record").stdout.decode().strip()


def test_every_recommended_set_draws_as_the_renderers_row(renderer):
    sets = curvarium.recommended()
    assert len(sets) == 38
    for row in (1, 13, 27, 37):
        picture = curvarium.draw(**sets[row - 1], seed=5)
        assert np.array_equal(picture.pixels,
                              bmp_pixels(renderer.file(".bmp", "--row", str(row), "--seed", "5")))


def test_then_piles_a_generation_and_leaves_the_first_picture_alone(renderer):
    first = curvarium.draw("hopalong", scheme="random", M=40, N=20000, start_seed=4242)
    pixels_before = first.pixels.copy()
    pile = first.then("hypocycloid", scheme="random", a=3, b=4, c=1.5, d=7, N=5)
    assert np.array_equal(first.pixels, pixels_before)
    assert pile.record.startswith(first.record + " ; type=hypocycloid")
    # The random source goes on from where the first generation left it, as a second
    # Generate! does, and the hypocycloid's first line starts where the pen was left.
    assert "start-seed=0 " not in pile.record.split(" ; ")[1]
    assert pile.png() == renderer.from_record(pile.record, ".png")
    assert first.then("hypocycloid", scheme="random", a=3, b=4, c=1.5, d=7, N=5).png() == pile.png()
    restarted = first.then("hypocycloid", scheme="random", a=3, b=4, c=1.5, d=7, N=5,
                           start_seed=0)
    assert "start-seed=0 " in restarted.record.split(" ; ")[1]
    assert not np.array_equal(restarted.pixels, pile.pixels)


def test_pixels_are_a_read_only_view_of_the_picture():
    picture = curvarium.draw("mandelbrot", N=20)
    pixels = picture.pixels
    assert pixels.shape == (401, 401, 3) and pixels.dtype == np.uint8
    assert not pixels.flags.writeable
    with pytest.raises(ValueError):
        pixels[0, 0, 0] = 1
    assert np.shares_memory(pixels, picture.pixels)
    view = memoryview(picture)
    assert view.readonly and view.shape == (401, 401, 3)
    assert np.array_equal(np.asarray(view), pixels)
    # The array keeps the picture alive.
    del picture
    assert pixels.sum() > 0


def test_save_writes_the_renderers_file_in_the_format_of_its_name(renderer, tmp_path):
    record = RECORDS["epicycloid"]
    picture = curvarium.redraw(record)
    for suffix in (".png", ".svg", ".bmp", ".gif", ".plot.svg"):
        picture.save(tmp_path / f"picture{suffix.upper()}")
        assert (tmp_path / f"picture{suffix.upper()}").read_bytes() == renderer.from_record(
            record, suffix)
    with pytest.raises(ValueError, match=r"picture.jpg'.*\.gif, \.svg or \.plot\.svg$"):
        picture.save(tmp_path / "picture.jpg")
    with pytest.raises(OSError, match="missing"):
        picture.save(tmp_path / "missing" / "picture.png")
    assert not (tmp_path / "missing").exists()


def test_a_notebook_shows_the_png_and_repr_draws_the_picture_again():
    picture = curvarium.redraw(RECORDS["kochsnowflake"])
    assert picture._repr_png_() == picture.png()
    again = eval(repr(picture), {"curvarium": curvarium})
    assert again.record == picture.record
    assert np.array_equal(again.pixels, picture.pixels)


def test_redraw_reads_the_files_that_carry_a_record(renderer, tmp_path):
    record = RECORDS["pile"]
    png = tmp_path / "pile.png"
    png.write_bytes(renderer.from_record(record, ".png"))
    svg = tmp_path / "pile.svg"
    svg.write_bytes(renderer.from_record(record, ".svg"))
    text = tmp_path / "pile.txt"
    text.write_text(record + "\r\n")
    for source in (png, str(svg), text):
        assert curvarium.redraw(source).record == record
