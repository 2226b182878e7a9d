#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws a batch of Curvarium records on a Dask cluster, each worker writing its own pictures,
the same files as curvarium-render --batch writes.

    python3 dask_batch.py BATCH FOLDER [--scheduler ADDRESS] [--format png|bmp|gif|svg]
                          [--seed N] [--workers N]

BATCH holds the lines curvarium-render --batch reads: records, as Picture.record and
curvarium-render --print-record give them, and lines of the examples log that "Save" appends
to examples.txt; blank lines and lines starting with # are skipped. Lines end at line feeds.
The picture of line K (counting every line from 1) is written by the worker that draws it to
FOLDER/K.png, K with four digits, through the module's atomic writer, so a file is there whole
or not at all. A picture cut short by an arithmetic error is written as drawn until then. The
lines that fail are listed on standard error in line order as "BATCH:K: message", as
curvarium-render --batch lists them, and the exit status is then 3 when an arithmetic error
came, else 2. Lines of the examples log keep six decimals and no seed: every reseed of every
line reads --seed, or the time of day read once when it is not given, as the renderer's batch
does; a note at the end says how many lines were such.

Without --scheduler a LocalCluster of --workers worker processes (2 unless given) is started
on this machine. FOLDER must be a folder every worker can write to (a shared file system on a
cluster of machines), and every worker imports the module curvarium: install it on every
machine (the Debian package python3-curvarium, or pip install . from a checkout).

The client reads the batch a line at a time and keeps only a window of lines under way, taken
as they complete, so its memory does not grow with the batch; a worker returns only the line's
message. On a terminal one line that rewrites itself shows the progress as the renderer's
does: the lines drawn, of how many when BATCH is a file (counted in a first pass), the time
elapsed and the time left.

Dask's own progress displays do not fit this way of drawing: distributed.progress() and its
bars follow a set of futures fixed when they start, and on a console block until all of them
are done, so they would need every line's future at once, which is the memory this example
does not spend, and would hold back the results it takes as they complete;
dask.diagnostics.ProgressBar sees only the local schedulers, not a cluster's tasks. The
dashboard's progress page shows a cluster's tasks as they run, but it needs Bokeh, which
Debian 12 does not package; where it is installed, start the scheduler with a dashboard to
watch it there.
"""

import argparse
import itertools
import sys
import time
from pathlib import Path

import curvarium
from dask.distributed import Client, LocalCluster, as_completed

# Lines under way per worker: enough to keep every worker busy while results come back.
LINES_AHEAD_PER_WORKER = 4


def draw_line(number: int, line: bytes, folder: str, file_format: str,
              seed: int) -> tuple[int, str, bool, bool]:
    """On a worker: draws batch line `number` and writes its picture to FOLDER. Returns the
    number, the message for a line that failed (empty when none), whether that failure was an
    arithmetic error, and whether the line was one of the examples log."""
    import curvarium

    path = Path(folder) / f"{number:04d}.{file_format}"
    from_log = curvarium.is_examples_line(line)
    try:
        curvarium.redraw_line(line, seed=seed, format=file_format).save(path)
        return number, "", False, from_log
    except curvarium.ArithmeticFault as fault:
        if fault.picture is not None:
            fault.picture.save(path)
        return number, str(fault), True, from_log
    except curvarium.ParameterRefused as refused:
        return number, f"refused:\n{refused}", False, from_log
    except curvarium.CurvariumError as error:
        return number, str(error), False, from_log


def batch_lines(path: Path):
    """The lines to draw, numbered as the renderer's batch counts them, read one at a time. A
    line longer than a record may be is cut after curvarium.LONGEST_LINE + 1 bytes, which the
    drawing refuses as too long, and the rest of it is passed over."""
    with path.open("rb") as lines:
        for number in itertools.count(1):
            line = lines.readline(curvarium.LONGEST_LINE + 1)
            if not line:
                return
            if line.endswith(b"\n"):
                line = line[:-1]
            elif len(line) > curvarium.LONGEST_LINE:
                while (rest := lines.readline(1 << 16)) and not rest.endswith(b"\n"):
                    pass
                yield number, line
                continue
            if line.strip(b" \t\r") and not line.lstrip(b" \t\r").startswith(b"#"):
                yield number, line


def duration(seconds: float) -> str:
    """ "0:07", "12:30", "1:02:03"."""
    seconds = int(seconds)
    if seconds >= 3600:
        return f"{seconds // 3600}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"
    return f"{seconds // 60}:{seconds % 60:02d}"


class ProgressLine:
    """One line on standard error that rewrites itself at most every tenth of a second: "K of
    N lines drawn  0:07 elapsed  0:03 left"."""

    def __init__(self, total: int):
        self.total = total
        self.start = self.shown = time.monotonic()
        self.length = 0

    def update(self, done: int) -> None:
        now = time.monotonic()
        if (self.total == 0 or done < self.total) and now - self.shown < 0.1:
            return
        self.shown = now
        elapsed = now - self.start
        text = f"{done}" + (f" of {self.total}" if self.total else "") + " lines drawn"
        text += f"  {duration(elapsed)} elapsed"
        if 0 < done < self.total:
            text += f"  {duration(elapsed * (self.total - done) / done)} left"
        print("\r" + text.ljust(self.length), end="", file=sys.stderr, flush=True)
        self.length = len(text)

    def finish(self) -> None:
        if self.length:
            print(file=sys.stderr, flush=True)


def draw_batch(client: Client, batch: Path, folder: Path, file_format: str, seed: int,
               ahead: int, show_progress: bool) -> tuple[list[tuple[int, str, bool]], int]:
    """Draws every line of BATCH on the cluster with at most `ahead` lines under way; the
    failures in line order, and how many lines were lines of the examples log."""
    lines = batch_lines(batch)
    if show_progress:
        progress = ProgressLine(sum(1 for _ in batch_lines(batch)) if batch.is_file() else 0)

    failures = []
    log_lines = 0

    def submitted(count: int):
        """Up to `count` further lines under way; a line too long for a record is refused here,
        without shipping it to a worker."""
        futures = []
        for number, line in lines:
            if len(line) > curvarium.LONGEST_LINE:
                try:
                    curvarium.redraw_line(line)
                except curvarium.RecordError as error:
                    failures.append((number, str(error), False))
                continue
            futures.append(client.submit(draw_line, number, line, str(folder), file_format,
                                         seed, pure=False))
            if len(futures) == count:
                break
        return futures

    under_way = as_completed(submitted(ahead))
    for drawn, finished in enumerate(under_way, 1):
        if show_progress:
            progress.update(drawn)
        number, message, arithmetic, from_log = finished.result()
        if message:
            failures.append((number, message, arithmetic))
        log_lines += from_log
        for future in submitted(1):
            under_way.add(future)
        finished.release()
    if show_progress:
        progress.finish()
    failures.sort()
    return failures, log_lines


def main(arguments: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("batch", type=Path)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--format", choices=["png", "bmp", "gif", "svg"], default="png")
    parser.add_argument("--seed", type=int, help="what every reseed reads (0 to 4294967295)")
    parser.add_argument("--workers", type=int, default=2,
                        help="worker processes of the local cluster (2 unless given)")
    options = parser.parse_args(arguments)
    # The clock is read once, so that every line draws with the same seed.
    seed = options.seed if options.seed is not None else int(time.time() * 1000) % 86_400_000

    options.folder.mkdir(parents=True, exist_ok=True)
    if options.scheduler:
        client = Client(options.scheduler)
    else:
        client = Client(LocalCluster(n_workers=options.workers, threads_per_worker=1,
                                     dashboard_address=None))
    with client:
        workers = max(1, len(client.scheduler_info()["workers"]))
        failures, log_lines = draw_batch(client, options.batch, options.folder.resolve(),
                                         options.format, seed, workers * LINES_AHEAD_PER_WORKER,
                                         sys.stderr.isatty())
    for number, message, _ in failures:
        print(f"{options.batch}:{number}: {message}", file=sys.stderr)
    if log_lines:
        some = ("1 line was an examples.txt line, which keeps" if log_lines == 1 else
                f"{log_lines} lines were examples.txt lines, which keep")
        print(f"note: {some} six decimals and no seed: the pictures may differ from the ones "
              "saved", file=sys.stderr)
    if any(arithmetic for _, _, arithmetic in failures):
        return 3
    return 2 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
