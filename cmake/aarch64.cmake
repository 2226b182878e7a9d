# SPDX-License-Identifier: GPL-3.0-or-later
# ARM64 Linux with Debian's cross compiler and the arm64 libraries of Debian's multiarch
# packages (dpkg --add-architecture arm64). Programs run under qemu-aarch64-static, which finds
# the arm64 loader and libraries where multiarch puts them, so ctest and scripts/cross_run.sh
# run them on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Never the build machine's own libraries.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
