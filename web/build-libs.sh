#!/usr/bin/env bash
# Builds SDL2, FreeType and SDL2_ttf for WebAssembly from Debian's own source
# packages (emscripten's "ports" download from the internet, which we do not
# do), into a folder outside the clone keyed by their versions and flags, so a
# second build on the same machine reuses them. Prints that folder.
#
# The source packages need deb-src entries. They are derived from the
# machine's own apt sources (same addresses and suites) into a private apt
# configuration under the cache folder: the machine's is never touched.
set -euo pipefail

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/emberlode-web"
jobs="${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cflags="-O2"
mkdir -p "$cache_root"
log="$cache_root/libs.log"
: >"$log"

# --- a private apt configuration with deb-src entries -----------------------
apt_dir="$cache_root/apt"
rm -rf "$apt_dir/parts"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
shopt -s nullglob
n=0
for f in /etc/apt/sources.list.d/*.sources; do
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
  n=$((n + 1))
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$f" ]] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >"$apt_dir/parts/$(basename "$f").list"
  n=$((n + 1))
done
shopt -u nullglob
if [[ $n -eq 0 ]]; then
  echo "build-libs: no apt sources found under /etc/apt to derive deb-src entries from" >&2
  exit 1
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o Debug::NoLocking=1)
# As root apt hands downloads to its sandbox user, who cannot write here.
[[ "$(id -u)" -eq 0 ]] && apt_opts+=(-o APT::Sandbox::User=root)

# The versions decide the cache key, so look them up first (quietly: apt's
# output names the mirrors).
if ! apt-get "${apt_opts[@]}" update >>"$log" 2>&1; then
  echo "build-libs: reading the source package lists failed; see $log" >&2
  exit 1
fi
version_of() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>>"$log" | sed -n 's/^Version: //p' | sort -V | tail -1
}
sdl_v="$(version_of libsdl2)"
ttf_v="$(version_of libsdl2-ttf)"
ft_v="$(version_of freetype)"
if [[ -z "$sdl_v" || -z "$ttf_v" || -z "$ft_v" ]]; then
  echo "build-libs: source packages not found (libsdl2='$sdl_v' libsdl2-ttf='$ttf_v' freetype='$ft_v'); see $log" >&2
  exit 1
fi
emcc_v="$(emcc -dumpversion 2>/dev/null || echo unknown)"
key="$(printf '%s\n' "$sdl_v" "$ttf_v" "$ft_v" "$emcc_v" "$cflags" "v1" | sha1sum | cut -c1-12)"
prefix="$cache_root/libs-$key"
if [[ -f "$prefix/.done" ]]; then
  echo "$prefix"
  exit 0
fi

echo "build-libs: building SDL2 $sdl_v, FreeType $ft_v, SDL2_ttf $ttf_v for the web (once per machine)" >&2
work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
(
  cd "$work"
  apt-get "${apt_opts[@]}" source --download-only "libsdl2=$sdl_v" "libsdl2-ttf=$ttf_v" "freetype=$ft_v" >>"$log" 2>&1
  for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >>"$log" 2>&1; done
) || { echo "build-libs: fetching or unpacking the sources failed; see $log" >&2; exit 1; }
src_of() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
sdl_src="$(src_of libsdl2)"
ft_src="$(src_of freetype)"
ttf_src="$(src_of libsdl2-ttf)"

step() {
  echo "build-libs: $1" >&2
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "build-libs: that failed; the end of $log:" >&2
    tail -30 "$log" >&2
    exit 1
  fi
}

step "SDL2" emcmake cmake -S "$sdl_src" -B "$work/build-sdl" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
step "SDL2 (compiling)" cmake --build "$work/build-sdl" -j"$jobs"
step "SDL2 (installing)" cmake --install "$work/build-sdl"

step "FreeType" emcmake cmake -S "$ft_src" -B "$work/build-ft" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step "FreeType (compiling)" cmake --build "$work/build-ft" -j"$jobs"
step "FreeType (installing)" cmake --install "$work/build-ft"

# SDL2_ttf is one C file; its build system would look for a vendored FreeType.
step "SDL2_ttf" emcc $cflags -c "$ttf_src/SDL_ttf.c" -o "$work/SDL_ttf.o" \
  -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0
step "SDL2_ttf (archive)" emar rcs "$prefix/lib/libSDL2_ttf.a" "$work/SDL_ttf.o"
cp "$ttf_src/SDL_ttf.h" "$prefix/include/SDL2/"

rm -rf "$work"
touch "$prefix/.done"
echo "$prefix"
