#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page into build/wasm/site/ (the library compiled to WebAssembly by the wasm
# preset, and the page's own files) and serves it on http://127.0.0.1:8080/.
# With --build-only it builds the folder and stops; any static file server can serve it.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! cmake --list-presets 2>/dev/null | grep -q '"wasm"'; then
  echo "web.sh: this checkout has no wasm preset to build the library for the browser" >&2
  exit 1
fi

# Emscripten's optimizer runs under Debian's Node.js modules.
export NODE_PATH=/usr/share/nodejs
bash scripts/wasm_deps.sh
cmake --preset wasm >/dev/null
cmake --build --preset wasm --target curvarium-web

site=build/wasm/site
module=$(find build/wasm -name curvarium-web.wasm -not -path "$site/*" | head -n 1)
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/style.css web/*.js web/manifest.webmanifest "$site/"
cp "${module%.wasm}.js" "$module" "$site/"
# The icons, made from the program's one icon.
cp data/org.curvarium.Curvarium.svg "$site/icon.svg"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" data/org.curvarium.Curvarium.svg -o "$site/icon-$size.png"
done

# The service worker keeps every file of the site as one set, named by the program's version
# and the files' digest, so that any change makes a new set that replaces the old one whole.
version=$(sed -n 's/^project(Curvarium VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
files=$(cd "$site" && ls | sort)
digest=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
list=$(printf '"./",'; for file in $files; do printf '"%s",' "$file"; done)
sed -e "s|@SET@|curvarium-$version-$digest|" -e "s|@FILES@|[${list%,}]|" \
  web/service-worker.js.in >"$site/sw.js"

# Hosts that serve precompressed files find a .gz beside each one.
for file in "$site"/*; do
  case "$file" in *.png) ;; *) gzip -9 -k -n "$file" ;; esac
done
echo "web.sh: the site is in $site"

if [ "${1:-}" = "--build-only" ]; then exit 0; fi
echo "web.sh: serving on http://127.0.0.1:8080/ (Ctrl+C stops)"
# Python's server sends .wasm as application/wasm, which streaming compilation needs.
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$site"
