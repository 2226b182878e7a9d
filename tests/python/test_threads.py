# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures drawn by two threads at once, which the module lets run side by side, are the
pictures drawn one after the other."""

import threading

import numpy as np

import curvarium

# Heavy pictures of every kind of drawing: points, lines, reseeds and random colours.
HEAVY = [
    dict(type="hopalong", scheme="random", M=40, N=1000000, start_seed=3),
    dict(type="dragoncurve", scheme="random", N=1000000, seed=11),
    dict(type="mandelbrot", scheme="inorder", N=100),
    dict(type="graphtals", scheme="random", a=2, N=1000000, seed=12),
]


def test_two_threads_draw_what_one_thread_draws():
    one_after_the_other = [[curvarium.draw(**arguments) for arguments in HEAVY] for _ in range(2)]
    side_by_side = [[], []]

    def draw_all(pictures):
        for arguments in HEAVY:
            pictures.append(curvarium.draw(**arguments))

    threads = [threading.Thread(target=draw_all, args=(pictures,)) for pictures in side_by_side]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for expected, drawn in zip(one_after_the_other, side_by_side):
        assert [p.record for p in drawn] == [p.record for p in expected]
        for p, q in zip(drawn, expected):
            assert np.array_equal(p.pixels, q.pixels)
            assert p.png() == q.png()
