#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the picture-file libraries for WebAssembly (zlib, libpng, giflib, expat) from Debian's
# own sources with emcc, into build/wasm-deps/{include,lib}, for the wasm preset. Debian ships
# them for its own processors only. The sources come from `apt-get source` (the deb-src entry
# that scripts/setup.sh adds), so they are the versions and patches Debian builds its packages
# from. Done once: a stamp naming the source versions keeps the result until they change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build/wasm-deps
packages=(zlib libpng1.6 giflib expat)

versions=$(apt-cache showsrc --only-source "${packages[@]}" | awk '/^Package:/{p=$2} /^Version:/{print p, $2}' | sort -u)
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$versions" ]; then exit 0; fi

rm -rf "$deps"
mkdir -p "$deps/src" "$deps/include" "$deps/lib"
cd "$deps/src"
apt-get source --only-source "${packages[@]}" >/dev/null 2>&1 ||
  apt-get source --only-source "${packages[@]}"

# The same code generation as the library: no contraction, exceptions left to the callers.
flags=(-O2 -ffp-contract=off)
archive() {  # archive NAME SOURCES...: compiles the sources and makes lib/libNAME.a
  local name=$1
  shift
  local objects=()
  for source in "$@"; do
    emcc "${flags[@]}" "${includes[@]}" -c "$source" -o "$source.o"
    objects+=("$source.o")
  done
  emar rcs "$deps/lib/lib$name.a" "${objects[@]}"
}

cd "$deps/src"/zlib-*/
includes=(-DHAVE_UNISTD_H -DHAVE_STDARG_H)
archive z adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c \
  inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp zlib.h zconf.h "$deps/include/"

cd "$deps/src"/libpng1.6-*/
cp scripts/pnglibconf.h.prebuilt pnglibconf.h
includes=(-I. -I"$deps/include" -DPNG_ARM_NEON_OPT=0)
archive png16 png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c \
  pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
cp png.h pngconf.h pnglibconf.h "$deps/include/"
ln -sf libpng16.a "$deps/lib/libpng.a"

cd "$deps/src"/giflib-*/
includes=(-I.)
archive gif dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c \
  openbsd-reallocarray.c quantize.c
cp gif_lib.h "$deps/include/"

cd "$deps/src"/expat-*/expat
# Expat's own configuration step writes expat_config.h; its switches are given the value 1, as
# the library's sources test them with `#if XML_DTD == 1`.
emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXPAT_SHARED_LIBS=OFF \
  -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >/dev/null
sed -i -E 's/^#define (XML_DTD|XML_NS)$/#define \1 1/' build/expat_config.h
includes=(-Ibuild -Ilib)
archive expat lib/xmlparse.c lib/xmlrole.c lib/xmltok.c
cp lib/expat.h lib/expat_external.h "$deps/include/"

echo "$versions" >"$deps/stamp"
