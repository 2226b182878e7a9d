# SPDX-License-Identifier: GPL-3.0-or-later
"""The documented Dask example draws a batch on a cluster of two worker processes, every
picture byte for byte the one curvarium-render --from draws for the same record."""

import importlib.util
import os
from pathlib import Path

import pytest
from dask.distributed import Client, LocalCluster

from test_pictures import RECORDS

REFUSED = ('curvarium-record/1 type=mandelbrot scheme=groups a="1.0" b="1.0" c="1.0" d="1.0" '
           'M="1.0" N="5" start-seed=0 pen=400,401')
CUT_SHORT = ('curvarium-record/1 type=hopalong scheme=groups a="1e+30" b="1e+30" c="1.0" '
             'd="1.0" M="1.0" N="100000" start-seed=0 pen=400,401')


def load_example():
    path = Path(os.environ["CURVARIUM_DOCS_DIR"]) / "dask_batch.py"
    found = importlib.util.spec_from_file_location("dask_batch", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        yield client


def test_a_batch_on_two_workers_gives_the_renderers_files(client, renderer, tmp_path):
    example = load_example()
    records = list(RECORDS.values()) + [CUT_SHORT, REFUSED]
    listing = tmp_path / "records.txt"
    listing.write_text("# a batch\n\n" + "\n".join(records) + "\n")
    folder = tmp_path / "pictures"
    assert example.main([str(listing), str(folder), "--scheduler",
                         client.scheduler.address]) == 1
    assert len(client.scheduler_info()["workers"]) == 2
    for number, record in enumerate(records, 1):
        picture = folder / f"{number:04d}.png"
        if record == REFUSED:
            assert not picture.exists()
        else:
            assert picture.read_bytes() == renderer.from_record(record, ".png"), record
