# SPDX-License-Identifier: GPL-3.0-or-later
"""The documented Dask example draws a batch on a cluster of two worker processes, every
picture byte for byte the one curvarium-render --batch writes for the same line, and lists the
failing lines as the renderer lists them."""

import importlib.util
import os
import re
from pathlib import Path

import pytest
from dask.distributed import Client, LocalCluster

import curvarium

from test_pictures import RECORDS

REFUSED = ('curvarium-record/1 type=mandelbrot scheme=groups a="1.0" b="1.0" c="1.0" d="1.0" '
           'M="1.0" N="5" start-seed=0 pen=400,401')
CUT_SHORT = ('curvarium-record/1 type=hopalong scheme=groups a="1e+30" b="1e+30" c="1.0" '
             'd="1.0" M="1.0" N="100000" start-seed=0 pen=400,401')
VIEW = ('curvarium-record/1 view=100:100:200:200:300x300 type=hopalong scheme=groups a="1.0" '
        'b="1.0" c="1.0" d="1.0" M="1.0" N="100000" start-seed=0 pen=400,401')
UNREADABLE = ('curvarium-record/1 type=hopalong scheme=groups a="1e5000" b="1.0" c="1.0" '
              'd="1.0" M="1.0" N="1000" start-seed=0 pen=400,401')
# Lines as "Save" appends them to examples.txt, which keep no seed (the Dragon curve reseeds
# from the clock), one with a CR LF line end, and one whose N is refused.
LOGGED = ["(4, 42.000000, 13.000000,  2.000000,  7.000000,  1.000000,     113,1),",
          "(8,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,     300,2),\r"]
LOGGED_REFUSED = "(2,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,       5,0),"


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


def test_a_batch_on_two_workers_gives_the_renderers_files_and_failures(client, renderer,
                                                                       tmp_path, capsys):
    example = load_example()
    # A carriage return alone ends no line, and a line longer than any record is refused.
    lines = (["# a batch\r" + LOGGED[0], ""] + list(RECORDS.values()) +
             [CUT_SHORT, REFUSED, "hello", VIEW, "curvarium-record/1 type=spiral", UNREADABLE] +
             LOGGED +
             [LOGGED_REFUSED, "#" * (curvarium.LONGEST_LINE + 5), LOGGED[0]])
    listing = tmp_path / "records.txt"
    listing.write_text("\n".join(lines) + "\n")
    folder = tmp_path / "pictures"
    status = example.main([str(listing), str(folder), "--scheduler", client.scheduler.address,
                           "--seed", "78"])
    assert len(client.scheduler_info()["workers"]) == 2
    expected = renderer.run("--batch", str(listing), "--seed", "78", "-o",
                            str(tmp_path / "expected"))
    assert status == expected.returncode == 3
    assert capsys.readouterr().err == expected.stderr.decode().replace("curvarium-render: ", "")
    names = sorted(path.name for path in (tmp_path / "expected").iterdir())
    assert sorted(path.name for path in folder.iterdir()) == names
    # The refused line and the one whose texts cannot be read have no picture, the one cut
    # short has what was drawn until then.
    assert f"{lines.index(REFUSED) + 1:04d}.png" not in names
    assert f"{lines.index(UNREADABLE) + 1:04d}.png" not in names
    assert f"{lines.index(CUT_SHORT) + 1:04d}.png" in names
    for name in names:
        assert (folder / name).read_bytes() == (tmp_path / "expected" / name).read_bytes(), name


def test_a_view_is_refused_for_a_format_that_holds_none_as_the_renderer_refuses_it(
        client, renderer, tmp_path, capsys):
    listing = tmp_path / "records.txt"
    listing.write_text("\n".join([VIEW, LOGGED[0]]) + "\n")
    folder = tmp_path / "pictures"
    status = load_example().main([str(listing), str(folder), "--scheduler",
                                  client.scheduler.address, "--format", "svg"])
    expected = renderer.run("--batch", str(listing), "--format", "svg", "-o",
                            str(tmp_path / "expected"))
    assert status == expected.returncode == 2
    assert capsys.readouterr().err == expected.stderr.decode().replace("curvarium-render: ", "")
    assert [path.name for path in folder.iterdir()] == ["0002.svg"]
    assert (folder / "0002.svg").read_bytes() == (tmp_path / "expected" / "0002.svg").read_bytes()


def test_the_progress_line_counts_the_lines_drawn_of_those_to_draw(client, tmp_path, capsys):
    listing = tmp_path / "records.txt"
    listing.write_text("\n".join(["# three lines to draw", LOGGED[0], "", VIEW, "hello"]) + "\n")
    failures, log_lines = load_example().draw_batch(client, listing, tmp_path, "png", 0, 8, True)
    assert [number for number, _, _ in failures] == [5] and log_lines == 1
    shown = capsys.readouterr().err
    assert re.fullmatch(r"(\r[^\r\n]*)*\r3 of 3 lines drawn  0:0\d elapsed *\n", shown), shown
