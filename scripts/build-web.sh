#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly) and writes the site: every
# file a static server needs, in build-web/site (index.html, page.js,
# emberlode.js/.wasm/.data, the web app manifest and icons).
# Usage: scripts/build-web.sh [build-dir] [extra cmake args...]
# Installs what it needs from Debian (emscripten), builds SDL2, FreeType and
# SDL2_ttf from Debian's source packages once per machine (kept under
# ${XDG_CACHE_HOME:-~/.cache}/emberlode-web), then the game.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-web}"
shift || true
jobs="${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"

bash scripts/install-deps.sh --web
# Debian's emcc runs its JavaScript tools on the system node, whose modules
# (acorn) live here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

libs="$(WEB_JOBS="$jobs" bash web/build-libs.sh)"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
mkdir -p "$build"
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DEMBER_WEB_LIBS="$libs" \
  -DEMBER_BUILD_TESTS=OFF -DEMBER_BUILD_BENCH=OFF "${launcher[@]}" "$@" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$jobs" --target emberlode

site="$build/site"
rm -rf "$site"
mkdir -p "$site"
cp -r web/shell/. "$site/"
cp "$build"/src/emberlode.js "$build"/src/emberlode.wasm "$build"/src/emberlode.data "$site/"
echo "The web game is in $site ($(du -sh "$site" | cut -f1)); serve it with scripts/serve-web.sh"
