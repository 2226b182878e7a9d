#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws one Curvarium poster on a Dask cluster, a band of rows per task, and joins the bands
into the PNG that curvarium-render writes for the same options on one machine, byte for byte.

    python3 dask_poster.py POSTER.png [--bands K] [--scheduler ADDRESS] -- OPTIONS...

OPTIONS are curvarium-render's options for the picture (without -o), such as
--row 12 --size 32768. Each worker runs curvarium-render OPTIONS --rows FIRST:END and hands
back the band's PNG; the bands are written beside POSTER.png as they come and joined with
curvarium-render --join, which reads them a row at a time, then removed. Without --bands the
poster is cut into bands of about 16 million pixels (and at least one per worker); without
--scheduler a cluster of two worker processes is started on this machine. Every machine of
the cluster needs curvarium-render (the package curvarium, or --renderer PATH).
"""

import argparse
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from dask.distributed import Client, LocalCluster, as_completed

BAND_PIXELS = 1 << 24


def draw_band(renderer: str, options: list[str], first: int, end: int) -> bytes:
    """On a worker: the PNG of rows FIRST up to END of the picture."""
    with tempfile.TemporaryDirectory() as folder:
        band = Path(folder) / "band.png"
        subprocess.run([renderer, *options, "--rows", f"{first}:{end}", "-o", str(band)],
                       check=True, capture_output=True)
        return band.read_bytes()


def picture_size(renderer: str, options: list[str]) -> tuple[int, int]:
    """The width and height of the picture the options draw, from the view its record holds
    (the 401 x 401 area when it holds none)."""
    record = subprocess.run([renderer, *options, "--print-record"], check=True,
                            capture_output=True, text=True).stdout
    found = re.search(r" view=\S*:(\d+)x(\d+) ", record)
    return (int(found[1]), int(found[2])) if found else (401, 401)


def band_rows(height: int, bands: int) -> list[tuple[int, int]]:
    """Rows 0 .. height - 1 cut into `bands` bands of nearly equal heights, top first."""
    bands = max(1, min(bands, height))
    cuts = [height * k // bands for k in range(bands + 1)]
    return list(zip(cuts, cuts[1:]))


def draw_poster(client: Client, renderer: str, options: list[str], poster: Path,
                bands: int | None = None) -> None:
    width, height = picture_size(renderer, options)
    if bands is None:
        workers = max(1, len(client.scheduler_info()["workers"]))
        bands = max(workers, -(-width * height // BAND_PIXELS))
    rows = band_rows(height, bands)
    with tempfile.TemporaryDirectory(dir=poster.parent or ".") as folder:
        names = [Path(folder) / f"band{k:05d}.png" for k in range(len(rows))]
        futures = {client.submit(draw_band, renderer, options, first, end, pure=False): name
                   for (first, end), name in zip(rows, names)}
        # Each band is written and let go of as soon as it comes, so the client holds one.
        for future in as_completed(futures):
            futures[future].write_bytes(future.result())
            future.release()
        joins = [argument for name in names for argument in ("--join", str(name))]
        subprocess.run([renderer, *joins, "-o", str(poster)], check=True, capture_output=True)


def main(arguments: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("poster", type=Path)
    parser.add_argument("--bands", type=int, help="the number of bands (tasks)")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--renderer", default="curvarium-render",
                        help="the renderer on every machine (default: curvarium-render)")
    # The picture's options follow "--", whatever they look like.
    split = arguments.index("--") if "--" in arguments else len(arguments)
    options = parser.parse_args(arguments[:split])
    picture = arguments[split + 1:]
    if not picture:
        parser.error("give the picture's options after --, such as -- --row 12 --size 16384")
    if options.scheduler:
        client = Client(options.scheduler)
    else:
        client = Client(LocalCluster(n_workers=2, threads_per_worker=1, dashboard_address=None))
    try:
        with client:
            draw_poster(client, options.renderer, picture, options.poster, options.bands)
    except subprocess.CalledProcessError as failed:
        message = failed.stderr
        if isinstance(message, bytes):
            message = message.decode(errors="replace")
        print(message.strip(), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
