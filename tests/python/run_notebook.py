# SPDX-License-Identifier: GPL-3.0-or-later
"""Executes a notebook from top to bottom in a fresh Python kernel and fails when a cell
raises or when a cell that shows a picture shows none. Usage: run_notebook.py NOTEBOOK"""

import os
import sys
from pathlib import Path

import nbformat
from nbclient import NotebookClient
from nbclient.exceptions import CellExecutionError


def main() -> int:
    path = Path(sys.argv[1])
    # The kernel's debugger would otherwise warn on every start that it cannot see frozen
    # modules.
    os.environ["PYDEVD_DISABLE_FILE_VALIDATION"] = "1"
    notebook = nbformat.read(path, as_version=4)
    client = NotebookClient(notebook, timeout=300, kernel_name="python3",
                            resources={"metadata": {"path": str(path.parent)}})
    try:
        client.execute()
    except CellExecutionError as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    shown = [output for cell in notebook.cells if cell.cell_type == "code"
             for output in cell.outputs if output.output_type == "execute_result"]
    pictures = [output for output in shown if "image/png" in output.data]
    if not pictures:
        print(f"{path}: no cell showed a picture", file=sys.stderr)
        return 1
    animations = [output for output in shown
                  if "data:image/gif;base64," in output.data.get("text/html", "")]
    if not animations:
        print(f"{path}: no cell played an animation", file=sys.stderr)
        return 1
    print(f"{path}: {len(notebook.cells)} cells executed, {len(pictures)} pictures shown, "
          f"{len(animations)} animations played")
    return 0


if __name__ == "__main__":
    sys.exit(main())
