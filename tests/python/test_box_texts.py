# SPDX-License-Identifier: GPL-3.0-or-later
"""Numbers become the box texts a person would type for them; strings are taken exactly."""

import numpy as np
import pytest

import curvarium

# What box a of a Hopalong holds for a value given to draw().
TEXTS = [
    (0.1, "0.1"),  # the shortest decimal that reads back as the float, not its binary value
    (2.0, "2.0"),
    (-1.5, "-1.5"),
    (1e-7, "1e-07"),
    (1e16, "1e+16"),
    (0.30000000000000004, "0.30000000000000004"),
    (np.float64(0.25), "0.25"),
    (-3, "-3"),
    (10**20, "100000000000000000000"),
    (np.int64(7), "7"),
    (" 2.50", " 2.50"),
    ("2.5e+0", "2.5e+0"),
]


@pytest.mark.parametrize("value, text", TEXTS)
def test_the_box_text_of_a_value(value, text):
    try:
        record = curvarium.draw("hopalong", a=value, N=100).record
    except curvarium.ArithmeticFault as fault:  # a Hopalong overflows with the larger values
        record = fault.picture.record
    assert f' a="{text}" ' in record


def test_the_float_nearest_a_decimal_draws_as_that_decimal_typed():
    assert curvarium.draw("epicycloid", a=42, b=13, c=0.7, d=7.5, N=113).png() == \
        curvarium.draw("epicycloid", a="42", b="13", c="0.7", d="7.5", N="113").png()


def test_whole_numbers_in_hexadecimal_are_texts():
    assert ' N="$7F" ' in curvarium.draw("hopalong", N="$7F").record


def test_the_window_texts_stand_for_the_boxes_not_given():
    assert curvarium.draw("hopalong").record == curvarium.draw(
        "hopalong", a="1.0", b="1.0", c="1.0", d="1.0", M="1.0", N="2000").record
