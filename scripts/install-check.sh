#!/usr/bin/env bash
# Installs a build into a scratch prefix, as a packager would, and checks what
# lands there: the installed game runs headless, reads its data from the
# prefix, carries no path of the build machine, and its desktop entry and
# AppStream metainfo pass their validators (when they are installed).
# Usage: scripts/install-check.sh BUILD_DIR [SOURCE_DIR] [sanitized]
#   sanitized: the build carries the sanitizers, whose reports name every
#   source file, so the check for the build machine's path is left out.
set -euo pipefail

build=$(cd "${1:?usage: install-check.sh BUILD_DIR [SOURCE_DIR]}" && pwd)
source_dir=$(cd "${2:-$(dirname "$0")/..}" && pwd)
prefix=$(mktemp -d /tmp/ember-install.XXXXXX)
data=$(mktemp -d /tmp/ember-install-data.XXXXXX)
trap 'rm -rf "$prefix" "$data"' EXIT
export XDG_CACHE_HOME="$data/cache"  # the sound cache too stays out of the real home
fail() { echo "install-check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

app=com.tarnwickgames.Emberlode
for f in bin/emberlode bin/emberlode-tools share/emberlode/data/map.json share/emberlode/data/privacy.html \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/icons/hicolor/256x256/apps/$app.png share/doc/emberlode/LICENSE \
         share/doc/emberlode/THIRD_PARTY_NOTICES.md; do
  [[ -e "$prefix/$f" ]] || fail "nothing installed at $f"
done
head -c 8 "$prefix/share/icons/hicolor/256x256/apps/$app.png" | od -An -c | grep -q 'P   N   G' || fail "the icon is no PNG"

# The program finds data/ from where it runs, not from where it was built.
if [[ "${3:-}" != sanitized ]] && grep -qF -- "$source_dir" "$prefix/bin/emberlode" "$prefix/bin/emberlode-tools"; then
  fail "an installed program names the source folder $source_dir"
fi

# Once as shipped: no data problem at all; then with a text taken away, whose
# line names the installed path, so the data was read from the prefix.
out=$("$prefix/bin/emberlode" --headless --autoplay --seconds 5 --seed 1 --data-dir "$data/a" 2>&1) ||
  fail "the installed game failed: $out"
if grep -q "built-in copy" <<<"$out"; then fail "the installed game did not read its data: $out"; fi
rm "$prefix/share/emberlode/data/texts/CometText.txt"
out=$("$prefix/bin/emberlode" --headless --seconds 1 --data-dir "$data/b" 2>&1) || fail "the installed game failed: $out"
grep -qF "$prefix/share/emberlode/data/texts/CometText.txt" <<<"$out" ||
  fail "the installed game did not look for its data in the prefix: $out"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app.desktop"
  echo "desktop-file-validate: passed"
else
  echo "desktop-file-validate: not installed (Debian's desktop-file-utils); skipped"
fi
if command -v appstreamcli >/dev/null; then
  # --no-net: the check must not depend on this machine reaching the internet.
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml"
else
  echo "appstreamcli: not installed (Debian's appstream); skipped"
fi
echo "install-check: passed ($prefix)"
