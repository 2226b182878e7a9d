#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Curvarium need on Debian 12, only when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libpng-dev libgif-dev libexpat1-dev zlib1g-dev
  libwebp-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev webp ffmpeg
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
  fonts-liberation2 clang libclang-rt-14-dev xvfb xdotool xclip x11-utils
  scdoc librsvg2-bin
  chromium
  desktop-file-utils appstream man-db bsdextrautils
  dpkg-dev file lintian
  pybind11-dev python3-dev python3-numpy python3-pytest
  python3-nbclient python3-nbformat python3-ipykernel python3-distributed
  # pip install . into a virtual environment (scripts/check_pip_install.sh).
  python3-venv python3-pip python3-setuptools python3-wheel
  # The ARM64 cross build (preset aarch64): compiler, emulator and arm64 libraries (multiarch).
  g++-aarch64-linux-gnu qemu-user-static
  libstdc++6:arm64 libpng-dev:arm64 libgif-dev:arm64 libexpat1-dev:arm64 zlib1g-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64
  # The WebAssembly build (preset wasm): compiler, Node.js to run it, GoogleTest's sources.
  emscripten nodejs googletest
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# The WebAssembly build compiles Debian's own sources of the picture-file libraries
# (scripts/wasm_deps.sh), fetched with apt-get source. Where the machine has no source lines,
# they are made from its own package lines, so the sources come from the mirror it already uses.
source_list=/etc/apt/sources.list.d/curvarium-deb-src
if ! grep -qsE '^(Types:(.*[:[:space:]])?deb-src([[:space:]]|$)|deb-src[[:space:]])' /etc/apt/sources.list \
  /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
  derived="$(mktemp)"
  # Stanzas of the deb822 files whose types include deb, as deb-src stanzas.
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'function flush() { if (binary) printf "%s\n", stanza; stanza = ""; binary = 0 }
         /^[[:space:]]*$/ { flush(); next }
         /^Types:/ { if ($0 ~ /[:[:space:]]deb([[:space:]]|$)/) binary = 1; $0 = "Types: deb-src" }
         { stanza = stanza $0 "\n" }
         END { flush() }' "$file" >>"$derived"
  done
  if [ -s "$derived" ]; then
    $sudo install -m 644 "$derived" "$source_list.sources"
  fi
  # One-line entries of sources.list and the .list files.
  : >"$derived"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$file" >>"$derived"
  done
  if [ -s "$derived" ]; then
    $sudo install -m 644 "$derived" "$source_list.list"
  fi
  rm -f "$derived"
  $sudo apt-get update
fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
