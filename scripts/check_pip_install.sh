#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Python module with pip as a user of a virtual environment would, from a clean copy
# of the checkout and without the network: a wheel made with pip wheel, then pip install . into
# a fresh venv that sees Debian's packages (numpy, setuptools, pybind11). The installed module
# then draws the table of views and posters and the pictures that travel, against the default
# build's renderer. Needs the default build's curvarium-render.
set -euo pipefail
cd "$(dirname "$0")/.."

render="${CURVARIUM_RENDER:-$PWD/build/default/bin/curvarium-render}"
if [ ! -x "$render" ]; then
  echo "check_pip_install: $render is missing: build the default preset first" >&2
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The files git tracks, as a clone has them: nothing from the builds in this folder.
mkdir "$scratch/checkout"
git ls-files -z | xargs -0 cp --parents -t "$scratch/checkout"
/usr/bin/python3 -m venv --system-site-packages "$scratch/venv"
pip=("$scratch/venv/bin/pip" --disable-pip-version-check --no-input)
cd "$scratch/checkout"
"${pip[@]}" wheel --no-build-isolation --no-index --no-deps --wheel-dir "$scratch/wheels" . \
  >"$scratch/wheel.log" 2>&1 || { cat "$scratch/wheel.log"; exit 1; }
wheel=("$scratch"/wheels/curvarium-*.whl)
/usr/bin/python3 -c 'import sys, zipfile
sys.exit("curvarium.pyi" not in zipfile.ZipFile(sys.argv[1]).namelist())' "${wheel[0]}" || {
  echo "FAIL: ${wheel[0]} holds no type stub" >&2
  exit 1
}
echo "== $(basename "${wheel[0]}") made"
# The second build finds the first one's CMake build in the checkout.
"${pip[@]}" install --no-build-isolation --no-index . >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; exit 1; }
cd "$scratch"
"$scratch/venv/bin/python" -c '
import sys, curvarium
assert curvarium.__file__.startswith(sys.prefix + "/"), curvarium.__file__
print("== curvarium", curvarium.__version__, "installed in the venv")'
env -u PYTHONPATH CURVARIUM_RENDER="$render" "$scratch/venv/bin/python" -m pytest -q \
  -p no:cacheprovider "$scratch/checkout/tests/python/test_views.py" \
  "$scratch/checkout/tests/python/test_travel.py"
