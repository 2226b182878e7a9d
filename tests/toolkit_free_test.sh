#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when one of the programs given needs, itself or through another library, a toolkit
# (Qt), a display (X11, xcb, Wayland, GL, EGL) or the Unicode library ICU: the renderer and the
# library's tests must run where no desktop is installed.
set -euo pipefail

forbidden='^lib(Qt[0-9]|X11|X[a-z]|xcb|wayland|GL|EGL|OpenGL|GLX|GLdispatch|icu)'
status=0
for program in "$@"; do
  needed=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
  if [ -z "$needed" ]; then
    echo "$program: cannot read the libraries it needs"
    status=1
    continue
  fi
  loaded=$(ldd "$program" | awk '{print $1}')
  found=$(printf '%s\n%s\n' "$needed" "$loaded" | { grep -E "$forbidden" || true; } | sort -u | tr '\n' ' ')
  if [ -n "$found" ]; then
    echo "$(basename "$program") needs $found"
    status=1
  fi
done
exit "$status"
