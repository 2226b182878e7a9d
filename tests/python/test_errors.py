# SPDX-License-Identifier: GPL-3.0-or-later
"""What cannot be drawn raises an exception with the program's own text, as the renderer
reports it, and arguments of the wrong kind raise TypeError or ValueError; none of them harms
the interpreter."""

import numpy as np
import pytest

import curvarium

REFUSED = [
    (dict(type="epicycloid", a="x"), ["--type", "epicycloid", "-a", "x"]),
    (dict(type="mandelbrot"), ["--type", "mandelbrot"]),
    (dict(type="epicycloid", N=0, d=" 2"), ["--type", "epicycloid", "-N", "0", "-d", " 2"]),
    (dict(type="hopalong", a=float("inf")), ["--type", "hopalong", "-a", "inf"]),
]


@pytest.mark.parametrize("arguments, options", REFUSED)
def test_refused_texts_raise_the_programs_warning(renderer, arguments, options):
    result = renderer.run(*options, "-o", "refused.png")
    assert result.returncode == 2
    with pytest.raises(curvarium.ParameterRefused) as refused:
        curvarium.draw(**arguments)
    assert str(refused.value) + "\n" == result.stderr.decode()
    assert isinstance(refused.value, ValueError)


def test_an_arithmetic_error_in_the_generator_keeps_the_picture_drawn_until_then(renderer):
    options = ["--type", "hopalong", "-a", "1e+30", "-b", "1e+30", "-N", "100000"]
    result = renderer.run(*options, "-o", "partial.png")
    assert result.returncode == 3
    with pytest.raises(curvarium.ArithmeticFault) as fault:
        curvarium.draw("hopalong", a=1e30, b=1e30, N=100000)
    assert str(fault.value) + "\n" == result.stderr.decode()
    assert isinstance(fault.value, ArithmeticError)
    partial = fault.value.picture
    assert partial.png() == (renderer.folder / "partial.png").read_bytes()
    # Its record draws the same partial picture again, with the same error.
    with pytest.raises(curvarium.ArithmeticFault) as again:
        curvarium.redraw(partial.record)
    assert np.array_equal(again.value.picture.pixels, partial.pixels)


def test_an_arithmetic_error_while_reading_draws_nothing(renderer):
    result = renderer.run("--type", "hopalong", "-a", "1e5000", "-o", "unread.png")
    assert result.returncode == 3 and not (renderer.folder / "unread.png").exists()
    with pytest.raises(curvarium.ArithmeticFault) as fault:
        curvarium.draw("hopalong", a="1e5000")
    assert str(fault.value) + "\n" == result.stderr.decode() == "Floating point overflow\n"
    assert fault.value.picture.record == ""
    assert np.all(fault.value.picture.pixels == 255)


def test_a_refused_generation_on_a_picture_leaves_that_picture_alone():
    first = curvarium.draw("kochsnowflake", a=6, c=0.6, N=4)
    before = first.pixels.copy()
    with pytest.raises(curvarium.ParameterRefused):
        first.then("mandelbrot")
    assert np.array_equal(first.pixels, before)


BAD_RECORDS = [
    'curvarium-record/1 type=spiral scheme=groups a="1.0" b="1.0" c="1.0" d="1.0" M="1.0" '
    'N="5" start-seed=0 pen=400,401',
    "curvarium-record/2 type=hopalong",
    'curvarium-record/1 type=hopalong scheme=groups a="1.0" b="1.0" c="1.0" d="1.0" M="1.0" '
    'N="5" start-seed=0',
    # A drawing that reseeds once more than the record holds.
    'curvarium-record/1 type=dragoncurve scheme=random a="1.0" b="1.0" c="1.0" d="1.0" '
    'M="1.0" N="500" start-seed=99 pen=400,401',
    'curvarium-record/1 type=corners scheme=inorder a=" 13.00" b=" 12.00" c="  2.00" '
    'd=" 21.00" M="  0.000001" N="13" start-seed=0 pen=400,401 ; type=graphtals '
    'scheme=random a=" 2" b="1.0" c="1.0" d="1.0" M="1.0" N="3000" start-seed=7 pen=400,401',
]


@pytest.mark.parametrize("record", BAD_RECORDS)
def test_malformed_records_raise_record_error_with_the_renderers_text(renderer, record):
    source = renderer.folder / "record.txt"
    source.write_text(record + "\n")
    result = renderer.run("--from", str(source), "-o", "bad.png")
    assert result.returncode == 1
    with pytest.raises(curvarium.RecordError) as error:
        curvarium.redraw(record)
    assert f"curvarium-render: {source}: {error.value}\n" == result.stderr.decode()


def test_files_without_a_record(renderer, tmp_path):
    (tmp_path / "hello.txt").write_text("hello\n")
    with pytest.raises(curvarium.RecordError, match="not a Curvarium picture"):
        curvarium.redraw(tmp_path / "hello.txt")
    with pytest.raises(FileNotFoundError):
        curvarium.redraw(tmp_path / "missing.png")
    with pytest.raises(TypeError):
        curvarium.redraw(42)


WRONG_ARGUMENTS = [
    (TypeError, "a must be a str, an int or a float, not bool", dict(type=0, a=True)),
    (TypeError, "N must be a str, an int or a float, not complex", dict(type=0, N=1j)),
    (TypeError, "M must be a str, an int or a float, not list", dict(type=0, M=[1])),
    (TypeError, "picture type must be a str or an int, not NoneType", dict(type=None)),
    (ValueError, "unknown picture type 'spiral': 0 to 8 or hopalong, ", dict(type="spiral")),
    (ValueError, "unknown picture type 9: ", dict(type=9)),
    (ValueError, "unknown colour scheme 'purple': 0 to 6 or groups, inorder, ",
     dict(type=0, scheme="purple")),
    (ValueError, "seed must be 0 to 4294967295, not -1", dict(type=0, seed=-1)),
    (ValueError, "start_seed must be 0 to 4294967295, not 4294967296",
     dict(type=0, start_seed=2**32)),
]


@pytest.mark.parametrize("kind, message, arguments", WRONG_ARGUMENTS)
def test_arguments_of_the_wrong_kind(kind, message, arguments):
    with pytest.raises(kind) as error:
        curvarium.draw(**arguments)
    assert str(error.value).startswith(message)
    assert not isinstance(error.value, curvarium.CurvariumError)


LINE = "(4, 42.000000, 13.000000,  2.000000,  7.000000,  1.000000,     113,1),"
WRONG_LINE_ARGUMENTS = [
    (TypeError, "line must be a str or bytes, not int", dict(line=4)),
    (TypeError, "format must be a str, not int", dict(line=LINE, format=3)),
    (ValueError, "format must be png, bmp, gif, svg or plot.svg, not 'jpeg'",
     dict(line=LINE, format="jpeg")),
    (ValueError, "seed must be 0 to 4294967295, not -1", dict(line=LINE, seed=-1)),
]


@pytest.mark.parametrize("kind, message, arguments", WRONG_LINE_ARGUMENTS)
def test_batch_line_arguments_of_the_wrong_kind(kind, message, arguments):
    with pytest.raises(kind) as error:
        curvarium.redraw_line(**arguments)
    assert str(error.value) == message
    assert not isinstance(error.value, curvarium.CurvariumError)


def test_a_batch_line_is_read_as_the_renderers_batch_reads_it():
    # Its line end (LF or CR LF) is allowed, bytes are lines too, blanks and comments draw
    # nothing, and a line too long for a record is refused before it is read.
    drawn = curvarium.redraw_line(LINE)
    assert curvarium.redraw_line(LINE.encode() + b"\r\n").png() == drawn.png()
    assert curvarium.is_examples_line(LINE) and not curvarium.is_examples_line(drawn.record)
    assert curvarium.redraw_line(drawn.record + "\n").png() == drawn.png()
    assert curvarium.redraw_line(" \t") is None and curvarium.redraw_line("  # (4, 42)") is None
    with pytest.raises(curvarium.RecordError) as refused:
        curvarium.redraw_line("#" * (curvarium.LONGEST_LINE + 1))
    assert str(refused.value) == ("the line is longer than the longest record, "
                                  f"{curvarium.LONGEST_LINE} bytes")


def test_a_path_with_a_null_byte_is_refused_as_open_refuses_it(tmp_path):
    notes = tmp_path / "notes.txt"
    notes.write_text("keep me\n")
    picture = curvarium.draw("kochsnowflake", a=6, c=0.6, N=3)
    for path in (f"{notes}\0.png", bytes(notes) + b"\0.png"):
        with pytest.raises(ValueError, match="^embedded null byte$"):
            picture.save(path)
        with pytest.raises(ValueError, match="^embedded null byte$"):
            curvarium.redraw(path)
    assert notes.read_text() == "keep me\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["notes.txt"]


def test_bad_texts_are_quoted_short_and_lone_surrogates_are_refused_clearly():
    with pytest.raises(ValueError) as error:
        curvarium.draw("x" * 10**6)
    assert str(error.value).startswith("unknown picture type '" + "x" * 79 + "...: ")
    assert len(str(error.value)) < 400
    with pytest.raises(ValueError, match="seed must be 0 to 4294967295, not 1000000000000"):
        curvarium.draw(0, seed=10**1000)
    for arguments in (dict(type=0, a="1\ud800"), dict(type="\udcff"), dict(type=0, view="\ud800"),
                      dict(type=0, view=(0, 0, "4\udfff", 1))):
        with pytest.raises(ValueError, match="lone surrogate"):
            curvarium.draw(**arguments)
    with pytest.raises(ValueError, match="lone surrogate"):
        curvarium.redraw("curvarium-record/1 \ud800")
    with pytest.raises(ValueError, match="lone surrogate"):
        curvarium.sweep("\ud800", 1, 2, 2, type=0)


def test_an_svg_picture_larger_than_a_text_may_be_is_read_in_pieces(renderer, tmp_path):
    record = ('curvarium-record/1 type=kochsnowflake scheme=blue a="6" b="1.0" c="0.6010" '
              'd="1.0" M="1.0" N="4" start-seed=0 pen=400,401')
    svg = renderer.from_record(record, ".svg")
    # Padding inside the document puts it beyond the 64 MiB that a record or text may hold.
    end = svg.rindex(b"</svg>")
    large = tmp_path / "large.svg"
    with large.open("wb") as file:
        file.write(svg[:end])
        for _ in range(65):
            file.write(b"<!--" + b" " * ((1 << 20) - 7) + b"-->")
        file.write(svg[end:])
    assert large.stat().st_size > 64 << 20
    assert renderer.run("--from", str(large), "--print-record").stdout.decode().strip() == record
    assert curvarium.redraw(large).record == record
