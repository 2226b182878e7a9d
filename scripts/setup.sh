#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Curvarium need on Debian 12, only when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libpng-dev libgif-dev libexpat1-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
  fonts-liberation2 clang libclang-rt-14-dev xvfb xdotool xclip
  scdoc librsvg2-bin
  chromium
  desktop-file-utils appstream man-db bsdextrautils
  dpkg-dev file lintian
  pybind11-dev python3-dev python3-numpy python3-pytest
  python3-nbclient python3-nbformat python3-ipykernel python3-distributed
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
# (scripts/wasm_deps.sh), fetched with apt-get source.
source_list=/etc/apt/sources.list.d/curvarium-deb-src.sources
if [ ! -f "$source_list" ]; then
  $sudo tee "$source_list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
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
