# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures travel between processes as their records and come back pixel for pixel; an
arithmetic fault travels with its picture; Ctrl+C stops a long drawing at once, leaving no
file behind."""

import copy
import multiprocessing
import os
import pickle
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import curvarium

PICTURES = {
    "area": lambda: curvarium.draw("dragoncurve", scheme="random", N=20000, seed=7),
    "pile": lambda: curvarium.draw("corners", scheme="inorder", a=" 13.00", b=" 12.00",
                                   c="  2.00", d=" 21.00", M="  0.000001", N=13).then(
        "hypocycloid", scheme="random", a=3, b=4, c=1.5, d=7, N=5),
    "view with a resolution": lambda: curvarium.draw(
        "hopalong", N=100000, view=(100, 100, 200, 200), size=(300, 200), dpi=150),
}


@pytest.mark.parametrize("make", PICTURES.values(), ids=PICTURES.keys())
def test_a_pickled_picture_is_drawn_again_pixel_for_pixel(make):
    picture = make()
    again = pickle.loads(pickle.dumps(picture))
    assert again is not picture
    assert again.record == picture.record
    assert again.view == picture.view and again.size == picture.size
    assert again.dpi == picture.dpi
    assert np.array_equal(again.pixels, picture.pixels)
    assert again.png() == picture.png()
    # A picture never changes, so its copies are itself.
    assert copy.copy(picture) is picture
    assert copy.deepcopy({"p": [picture]})["p"][0] is picture


def faulty_drawing(view):
    return curvarium.draw("hopalong", a=1e30, b=1e30, N=100000, view=view)


@pytest.mark.parametrize("view", [None, (150, 150, 250, 250)])
def test_an_arithmetic_fault_crosses_a_process_pool_with_its_picture(view):
    with pytest.raises(curvarium.ArithmeticFault) as here:
        faulty_drawing(view)
    with multiprocessing.get_context("spawn").Pool(1) as pool:
        with pytest.raises(curvarium.ArithmeticFault) as there:
            pool.map(faulty_drawing, [view])
    assert str(there.value) == str(here.value) == "Invalid floating point operation"
    assert there.value.picture.record == here.value.picture.record
    assert np.array_equal(there.value.picture.pixels, here.value.picture.pixels)


def test_a_fault_before_anything_was_drawn_keeps_its_empty_picture_and_view():
    with pytest.raises(curvarium.ArithmeticFault) as fault:
        curvarium.draw("hopalong", a="1e5000", view=(1, 1, 30, 30), size=60)
    again = pickle.loads(pickle.dumps(fault.value))
    assert str(again) == "Floating point overflow"
    assert again.picture.record == ""
    assert again.picture.view == ("1", "1", "30", "30") and again.picture.size == (60, 60)
    assert np.all(again.picture.pixels == 255)


def test_a_broken_pickle_raises_record_error():
    state = curvarium.draw("kochsnowflake", a=6, c=0.6, N=3).__getstate__()
    with pytest.raises(curvarium.RecordError):
        curvarium.Picture.__new__(curvarium.Picture).__setstate__(
            ("curvarium-record/1 type=spiral",) + state[1:])


# Ctrl+C, as a signal the process sends itself while a pile of a thousand generations is drawn
# (seconds of work) or a poster of it is written, while one long generation (a thousand lines
# across a raster 3000 pixels wide) is drawn whole or written as a poster, and while a pile is
# drawn again for its SVG files; the time from the signal to the exception. The picture
# interrupted is drawn from afterwards as from a fresh one.
INTERRUPTED = textwrap.dedent("""
    import os, signal, sys, threading, time
    import curvarium

    generation = ('type=hopalong scheme=groups a="1.0" b="1.0" c="1.0" d="1.0" M="1.0" '
                  'N="100000" start-seed=0 pen=400,401')
    record = "curvarium-record/1 " + " ; ".join([generation] * 1000)
    sent = []

    def interrupt():
        time.sleep(0.3)
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    def interrupted(action):
        sent.clear()
        threading.Thread(target=interrupt).start()
        try:
            action()
        except KeyboardInterrupt:
            return time.monotonic() - sent[0]
        return None

    print(interrupted(lambda: curvarium.redraw(record)))
    print(interrupted(lambda: curvarium.redraw(record, scale=4).save(sys.argv[1])))
    lines = curvarium.draw("corners", a=200, b=200, N=2000, size=3000)
    print(interrupted(lambda: lines.pixels))
    print(interrupted(lambda: lines.save(sys.argv[1])))
    fresh = curvarium.redraw(lines.record)
    assert lines.png(rows=(0, 300)) == fresh.png(rows=(0, 300)), "drawn otherwise after Ctrl+C"
    pile = curvarium.redraw("curvarium-record/1 " + " ; ".join([generation] * 100))
    print(interrupted(lambda: pile.save(sys.argv[1].replace(".png", ".plot.svg"))))
    print(interrupted(lambda: pile.svg()))
""")


def test_ctrl_c_stops_a_long_drawing_at_once_and_writes_nothing(tmp_path):
    poster = tmp_path / "poster.png"
    result = subprocess.run([sys.executable, "-c", INTERRUPTED, str(poster)], capture_output=True,
                            text=True, timeout=120, env=os.environ, check=False)
    assert result.returncode == 0, result.stderr
    delays = [float(line) for line in result.stdout.split()]
    assert len(delays) == 6 and all(0 <= delay < 0.5 for delay in delays), result.stdout
    assert list(tmp_path.iterdir()) == []
