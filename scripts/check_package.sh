#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from the release preset and checks them without installing them:
# they are unpacked into a temporary folder, and from there both programs print the version,
# the renderer and the Python module draw reference pictures pixel for pixel, every file a user
# expects is present and valid, and lintian finds no error. Needs the default build's
# compare_pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

compare="${COMPARE_PICTURES:-build/default/bin/compare_pictures}"
if [ ! -x "$compare" ]; then
  echo "check_package: $compare is missing: build the default preset first" >&2
  exit 1
fi

rm -f build/release/curvarium_*.deb build/release/python3-curvarium_*.deb
cmake --preset release
cmake --build --preset release --target package

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)"
package="build/release/curvarium_${version}_amd64.deb"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
[ -f "$package" ] || {
  echo "FAIL: the package $package was not written" >&2
  exit 1
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$package" "$root"
echo "== $package unpacked into a temporary folder"

for field in Package:curvarium Version:"$version" Section:graphics Architecture:amd64; do
  value="$(dpkg-deb -f "$package" "${field%%:*}")"
  [ "$value" = "${field#*:}" ] || fail "${field%%:*} is '$value', expected '${field#*:}'"
done
grep -q "libqt6widgets6" <<<"$(dpkg-deb -f "$package" Depends)" ||
  fail "Depends does not name the libraries the programs link: $(dpkg-deb -f "$package" Depends)"
grep -q "@example.org>" <<<"$(dpkg-deb -f "$package" Maintainer)" || fail "no maintainer"

id=org.curvarium.Curvarium
expected_files=(
  usr/bin/curvarium
  usr/bin/curvarium-render
  usr/share/curvarium/curvarium.hlp
  usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$id.svg
  usr/share/man/man1/curvarium.1.gz
  usr/share/man/man1/curvarium-render.1.gz
  usr/share/bash-completion/completions/curvarium-render
  usr/share/doc/curvarium/copyright
  usr/share/doc/curvarium/changelog.gz
)
for size in 16 32 48 64 128 256; do
  expected_files+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected_files[@]}"; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done

# Both programs answer --version with no display at all.
for program in curvarium curvarium-render; do
  first_line="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    "$root/usr/bin/$program" --version | head -n 1)" || true
  [ "$first_line" = "$program $version" ] ||
    fail "$program --version printed '$first_line', expected '$program $version'"
done

# The shipped renderer, built with the release flags and stripped, draws the reference
# pictures exactly: a line picture, and a random one with the references' fixed seed.
for row in 15 13; do
  if "$root/usr/bin/curvarium-render" --row "$row" --seed 12345 -o "$scratch/row$row.png"; then
    "$compare" "tests/data/reference/row$row.png" "$scratch/row$row.png" ||
      fail "the packaged renderer's picture of set $row differs from the reference"
  else
    fail "the packaged renderer could not draw set $row"
  fi
done

bash tests/packaging/validate_desktop_files.sh "$root/usr/share/applications/$id.desktop" \
  "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the packaged desktop files"
bash tests/packaging/check_manual_pages.sh "$root/usr/bin/curvarium-render" \
  "$root/usr/share/man/man1" || fail "the packaged manual pages"
bash tests/packaging/check_completion.sh "$root/usr/bin/curvarium-render" \
  "$root/usr/share/bash-completion/completions/curvarium-render" || fail "the packaged completion"

python_package="build/release/python3-curvarium_${version}_amd64.deb"
if [ -f "$python_package" ]; then
  python_root="$scratch/python-root"
  dpkg-deb -x "$python_package" "$python_root"
  echo "== $python_package unpacked into a temporary folder"
  for field in Package:python3-curvarium Version:"$version" Section:python Architecture:amd64; do
    value="$(dpkg-deb -f "$python_package" "${field%%:*}")"
    [ "$value" = "${field#*:}" ] || fail "${field%%:*} is '$value', expected '${field#*:}'"
  done
  depends="$(dpkg-deb -f "$python_package" Depends)"
  for needed in "python3 (<<" python3-numpy libpng16; do
    grep -qF "$needed" <<<"$depends" || fail "python3-curvarium does not depend on $needed: $depends"
  done
  site="$python_root/usr/lib/python3/dist-packages"
  for file in "$site"/curvarium.cpython-*-linux-gnu.so "$site/curvarium.pyi" \
    "$python_root/usr/share/doc/python3-curvarium/copyright" \
    "$python_root/usr/share/doc/python3-curvarium/changelog.gz"; do
    [ -f "$file" ] || fail "python3-curvarium has no ${file#"$python_root"}"
  done
  # Debian's Python finds the module where the package puts it, and it draws the reference
  # pictures exactly.
  if PYTHONPATH="$site" /usr/bin/python3 - "$version" "$site" "$scratch" <<'PYTHON'; then
import sys
import curvarium
version, site, scratch = sys.argv[1:]
assert curvarium.__version__ == version, curvarium.__version__
assert curvarium.__file__.startswith(site), curvarium.__file__
for row in (15, 13):
    picture = curvarium.draw(**curvarium.recommended()[row - 1], seed=12345)
    picture.save(f"{scratch}/python-row{row}.png")
PYTHON
    for row in 15 13; do
      "$compare" "tests/data/reference/row$row.png" "$scratch/python-row$row.png" ||
        fail "the packaged Python module's picture of set $row differs from the reference"
    done
  else
    fail "the packaged Python module"
  fi
else
  fail "the package $python_package was not written"
fi

echo "== lintian"
for deb in "$package" "$python_package"; do
  lintian_report="$(lintian --display-level ">=pedantic" "$deb" 2>&1 |
    grep -v "running with root privileges" || true)"
  echo "$(basename "$deb"): ${lintian_report:-no tags}"
  if grep -qE '^E: ' <<<"$lintian_report"; then fail "lintian reports errors in $deb"; fi
done

if ((failures)); then
  echo "package check: $failures failed"
  exit 1
fi
echo "package check passed: $package $python_package"
