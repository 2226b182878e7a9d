#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws a batch of Curvarium records on a Dask cluster, one draw per record, and writes each
picture as the PNG file curvarium-render --from writes for the same record.

    python3 dask_batch.py RECORDS FOLDER [--scheduler ADDRESS]

RECORDS holds one record per line, as Picture.record and curvarium-render --print-record give
them (blank lines and lines starting with # are skipped); the picture of record K is written
to FOLDER/K.png, K counting from 1 with four digits. A picture cut short by an arithmetic
error is written as drawn until then; refused and unreadable records are listed at the end,
and the exit status is then 1. Without --scheduler a cluster of two worker processes is
started on this machine. Every worker imports the module curvarium: install the package
python3-curvarium on every machine of the cluster.
"""

import argparse
import sys
from pathlib import Path

from dask.distributed import Client, LocalCluster


def draw_png(record: str) -> tuple[bytes, str]:
    """On a worker: the PNG of the record's picture (empty if nothing could be drawn) and
    what went wrong (empty if nothing did)."""
    import curvarium

    try:
        return curvarium.redraw(record).png(), ""
    except curvarium.ArithmeticFault as fault:
        return fault.picture.png(), str(fault)
    except curvarium.CurvariumError as error:
        return b"", str(error)


def draw_batch(client: Client, records: list[str]) -> list[tuple[bytes, str]]:
    """Every record drawn by one task on the cluster, the results in the records' order.
    Equal records are drawn once, as they give equal pictures."""
    return client.gather(client.map(draw_png, records))


def read_records(path: Path) -> list[str]:
    lines = (line.strip() for line in path.read_text(encoding="ascii").splitlines())
    return [line for line in lines if line and not line.startswith("#")]


def main(arguments: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("records", type=Path)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    options = parser.parse_args(arguments)

    records = read_records(options.records)
    if options.scheduler:
        client = Client(options.scheduler)
    else:
        client = Client(LocalCluster(n_workers=2, threads_per_worker=1))
    with client:
        results = draw_batch(client, records)

    options.folder.mkdir(parents=True, exist_ok=True)
    failed = 0
    for number, (png, error) in enumerate(results, 1):
        if png:
            (options.folder / f"{number:04d}.png").write_bytes(png)
        if error:
            print(f"record {number}: {error}", file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
