# SPDX-License-Identifier: GPL-3.0-or-later
"""The documented Dask poster example draws a poster as bands on a cluster of two worker
processes and joins them, byte for byte the PNG curvarium-render draws on one machine."""

import importlib.util
import os
from pathlib import Path

import pytest
from dask.distributed import Client, LocalCluster


def load_example():
    path = Path(os.environ["CURVARIUM_DOCS_DIR"]) / "dask_poster.py"
    found = importlib.util.spec_from_file_location("dask_poster", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        yield client


@pytest.mark.parametrize("options, bands", [
    (["--row", "12", "--size", "900x700", "--dpi", "200"], 5),
    (["--type", "mandelbrot", "--scheme", "random", "-N", "40", "--scale", "2"], None),
    (["--row", "29", "--view", "40:40:360:300", "--size", "800"], 3),
])
def test_a_poster_in_bands_on_two_workers_is_the_one_machine_poster(client, renderer,
                                                                     render_program, tmp_path,
                                                                     options, bands):
    example = load_example()
    poster = tmp_path / "poster.png"
    arguments = [str(poster), "--scheduler", client.scheduler.address,
                 "--renderer", render_program]
    if bands:
        arguments += ["--bands", str(bands)]
    assert example.main(arguments + ["--", *options]) == 0
    assert len(client.scheduler_info()["workers"]) == 2
    assert poster.read_bytes() == renderer.file(".png", *options)
    # The bands (in a folder beside the poster) are gone once joined.
    assert [path.name for path in tmp_path.iterdir() if path.is_dir()] == []


def test_a_picture_the_renderer_refuses_is_reported(client, render_program, tmp_path, capsys):
    example = load_example()
    poster = tmp_path / "poster.png"
    assert example.main([str(poster), "--scheduler", client.scheduler.address, "--renderer",
                         render_program, "--", "--row", "12", "--view", "0:0:0:1"]) == 1
    assert "positive width" in capsys.readouterr().err
    assert not poster.exists()


def test_bands_cover_the_rows_once():
    example = load_example()
    assert example.band_rows(10, 3) == [(0, 3), (3, 6), (6, 10)]
    assert example.band_rows(2, 5) == [(0, 1), (1, 2)]
