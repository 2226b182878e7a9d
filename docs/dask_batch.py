#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws a batch of Curvarium records on a Dask cluster, each worker writing its own pictures,
the same files as curvarium-render --batch writes.

    python3 dask_batch.py RECORDS FOLDER [--scheduler ADDRESS] [--format png|bmp|gif|svg]
                          [--workers N]

RECORDS holds one record per line, as Picture.record and curvarium-render --print-record give
them; blank lines and lines starting with # are skipped. The picture of line K (counting every
line from 1) is written by the worker that draws it to FOLDER/K.png, K with four digits,
through the module's atomic writer, so a file is there whole or not at all. A picture cut short
by an arithmetic error is written as drawn until then. The lines that fail are listed on
standard error in line order as "RECORDS:K: message", as curvarium-render --batch lists them,
and the exit status is then 3 when an arithmetic error came, else 2.

Without --scheduler a LocalCluster of --workers worker processes (2 unless given) is started
on this machine. FOLDER must be a folder every worker can write to (a shared file system on a
cluster of machines), and every worker imports the module curvarium: install it on every
machine (the Debian package python3-curvarium, or pip install . from a checkout).

The client reads the batch a line at a time and keeps only a window of lines under way, taken
as they complete, so its memory does not grow with the batch; a worker returns only the line's
message. On a terminal one line that rewrites itself counts the lines drawn.
"""

import argparse
import itertools
import sys
from pathlib import Path

from dask.distributed import Client, LocalCluster, as_completed

# Lines under way per worker: enough to keep every worker busy while results come back.
LINES_AHEAD_PER_WORKER = 4


def draw_line(number: int, line: str, folder: str, suffix: str) -> tuple[int, str, bool]:
    """On a worker: draws the record of batch line `number` and writes its picture to FOLDER.
    Returns the number, the message for a line that failed (empty when none) and whether that
    failure was an arithmetic error."""
    import curvarium

    path = Path(folder) / f"{number:04d}{suffix}"
    if not line.startswith("curvarium-record/"):
        return number, "neither a Curvarium record nor an examples.txt line", False
    try:
        curvarium.redraw(line).save(path)
        return number, "", False
    except curvarium.ArithmeticFault as fault:
        fault.picture.save(path)
        return number, str(fault), True
    except curvarium.ParameterRefused as refused:
        return number, f"refused:\n{refused}", False
    except curvarium.CurvariumError as error:
        return number, str(error), False


def batch_lines(path: Path):
    """The lines to draw, numbered as the file counts them, read one at a time."""
    with path.open(encoding="utf-8", errors="surrogateescape") as lines:
        for number, line in enumerate(lines, 1):
            text = line.rstrip("\r\n")
            if text.strip(" \t\r") and not text.lstrip(" \t\r").startswith("#"):
                yield number, text


def draw_batch(client: Client, records: Path, folder: Path, suffix: str, ahead: int,
               show_progress: bool) -> tuple[list[tuple[int, str, bool]], bool]:
    """Draws every line of RECORDS on the cluster with at most `ahead` lines under way; the
    failures in line order, and whether any was an arithmetic error."""
    lines = batch_lines(records)
    started = [client.submit(draw_line, number, text, str(folder), suffix, pure=False)
               for number, text in itertools.islice(lines, ahead)]
    under_way = as_completed(started)
    failures = []
    for drawn, finished in enumerate(under_way, 1):
        if show_progress:
            print(f"\rdask_batch: {drawn} lines drawn", end="", file=sys.stderr, flush=True)
        number, message, arithmetic = finished.result()
        if message:
            failures.append((number, message, arithmetic))
        for next_number, text in itertools.islice(lines, 1):
            under_way.add(client.submit(draw_line, next_number, text, str(folder), suffix,
                                        pure=False))
        finished.release()
    if show_progress:
        print(file=sys.stderr)
    failures.sort()
    return failures, any(arithmetic for _, _, arithmetic in failures)


def main(arguments: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("records", type=Path)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--format", choices=["png", "bmp", "gif", "svg"], default="png")
    parser.add_argument("--workers", type=int, default=2,
                        help="worker processes of the local cluster (2 unless given)")
    options = parser.parse_args(arguments)

    options.folder.mkdir(parents=True, exist_ok=True)
    if options.scheduler:
        client = Client(options.scheduler)
    else:
        client = Client(LocalCluster(n_workers=options.workers, threads_per_worker=1,
                                     dashboard_address=None))
    with client:
        workers = max(1, len(client.scheduler_info()["workers"]))
        failures, arithmetic = draw_batch(client, options.records, options.folder.resolve(),
                                          "." + options.format, workers * LINES_AHEAD_PER_WORKER,
                                          sys.stderr.isatty())
    for number, message, _ in failures:
        print(f"{options.records}:{number}: {message}", file=sys.stderr)
    if arithmetic:
        return 3
    return 2 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
