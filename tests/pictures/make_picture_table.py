#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the picture table: one record per line for the renderer's --batch, drawn by every
build and compared byte for byte. First the 38 recommended sets, then seeded random sets of
every type in every colour scheme (each box of a recommended set of that type scaled by a
random factor, N never above the set's own), then parameters that end in an arithmetic error.
Only accepted sets are kept; the renderer that checks them writes the records.

Usage: make_picture_table.py RENDERER > picture_table.txt"""
import random
import re
import subprocess
import sys

TYPES = ["hopalong", "circlesquare", "mandelbrot", "graphtals", "epicycloid", "hypocycloid",
         "corners", "kochsnowflake", "dragoncurve"]
SCHEMES = ["groups", "inorder", "random", "black", "red", "green", "blue"]
SETS_PER_TYPE = 14
# Texts that end in an arithmetic error, some after drawing part of the picture.
ERRORS = [
    ["--type", "hypocycloid", "-a", "1", "-b", "100000000", "-c", "2", "-d", "3", "-M", "1.0",
     "-N", "1"],
    ["--type", "hopalong", "-a", "0.0001", "-b", "0", "-c", "4000000", "-d", "1", "-M",
     "1000000", "-N", "1000"],
    ["--type", "epicycloid", "-a", "1e37", "-b", "1e37", "-c", "1e37", "-d", "5", "-N", "3"],
    ["--type", "hopalong", "-a", "1e30", "-b", "1e30", "-c", "1e30", "-M", "1e10", "-N", "5000"],
]


def record(renderer, args):
    """The record of the set, or None when it is rejected or draws nothing."""
    done = subprocess.run([renderer, *args, "--print-record"], capture_output=True, text=True)
    if done.returncode not in (0, 3) or not done.stdout.startswith("curvarium-record/"):
        return None
    return done.stdout.strip()


def box_texts(line):
    return dict(re.findall(r'\b(a|b|c|d|M|N)="([^"]*)"', line))


def scaled(text, box, rng):
    value = float(text)
    if box == "N":
        return str(max(1, int(value * rng.uniform(0.3, 1.0))))
    if value == int(value) and value >= 1:  # boxes that take whole numbers keep them
        return str(max(1, round(value * rng.uniform(0.6, 1.4))))
    decimals = rng.choice([2, 3, 6])
    return f"{value * rng.uniform(0.6, 1.4):.{decimals}f}"


def main():
    renderer = sys.argv[1]
    rng = random.Random(20261216)
    rows = [record(renderer, ["--row", str(row), "--seed", str(row)]) for row in range(1, 39)]
    for line in rows:
        print(line)
    by_type = {name: [line for line in rows if f" type={name} " in line] for name in TYPES}
    for type_index, name in enumerate(TYPES):
        kept = 0
        while kept < SETS_PER_TYPE:
            base = box_texts(rng.choice(by_type[name]))
            scheme = SCHEMES[(type_index + kept) % len(SCHEMES)]
            args = ["--type", name, "--scheme", scheme, "--seed", str(rng.randrange(1, 10**6)),
                    "--start-seed", str(rng.randrange(0, 2**31))]
            for box, text in base.items():
                args += ["-" + box, scaled(text, box, rng)]
            line = record(renderer, args)
            if line:
                print(line)
                kept += 1
    for args in ERRORS:
        line = record(renderer, args)
        if line:
            print(line)


if __name__ == "__main__":
    main()
