# SPDX-License-Identifier: GPL-3.0-or-later
"""Times the Python module: the time per call of draw() for a one-point picture, and heavy
pictures drawn by two threads against one thread. Measured, not tested; run through
scripts/bench_python.sh."""

import multiprocessing
import statistics
import sys
import threading
import time
import timeit

import curvarium

HEAVY = [
    dict(type="hopalong", a=0.5, b=6, c=1.95, d=1, M=4, N=1000000),
    dict(type="dragoncurve", scheme="green", N=1000000, seed=1),
    dict(type="mandelbrot", N=100),
    dict(type="graphtals", scheme="green", N=1000000, seed=1),
]


def one_point_us(calls: int, repeats: int) -> float:
    timer = timeit.Timer(lambda: curvarium.draw("dragoncurve", N=1, seed=1))
    return min(timer.repeat(repeats, calls)) / calls * 1e6


def draw_all(rounds: int) -> None:
    for _ in range(rounds):
        for arguments in HEAVY:
            curvarium.draw(**arguments)


def heavy_seconds(start_worker, workers: int, rounds: int) -> float:
    """Wall time for `workers` workers each drawing the heavy pictures `rounds` times, each
    made by `start_worker` (a thread, or a process: what the machine allows two drawings at
    once with no interpreter shared between them)."""
    running = [start_worker(target=draw_all, args=(rounds,)) for _ in range(workers)]
    start = time.perf_counter()
    for worker in running:
        worker.start()
    for worker in running:
        worker.join()
    return time.perf_counter() - start


def main() -> None:
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    print(f"draw() of a one-point dragon curve: {one_point_us(calls, 5):.1f} us per call "
          f"(best of 5 runs of {calls} calls)")
    draw_all(1)
    one, two, apart = [], [], []
    for _ in range(5):
        # The same work every way: 2 x rounds passes over the heavy pictures.
        one.append(heavy_seconds(threading.Thread, 1, 2 * rounds))
        two.append(heavy_seconds(threading.Thread, 2, rounds))
        apart.append(heavy_seconds(multiprocessing.get_context("fork").Process, 2, rounds))
    print(f"heavy pictures, {2 * rounds} x {len(HEAVY)} pictures (medians of 5): one thread "
          f"{statistics.median(one):.2f} s, two threads {statistics.median(two):.2f} s, "
          f"two processes {statistics.median(apart):.2f} s")
    print(f"speed-up of two threads {statistics.median(one) / statistics.median(two):.2f}x, "
          f"of two processes {statistics.median(one) / statistics.median(apart):.2f}x; "
          f"best runs {min(one) / min(two):.2f}x and {min(one) / min(apart):.2f}x")


if __name__ == "__main__":
    main()
