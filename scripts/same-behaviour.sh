#!/usr/bin/env bash
# Records what the game shows and prints for one seed, so a change meant to
# keep behaviour can prove it did: the journey's lines and offscreen pictures of
# the title, map, battle and tutorial at several moments.
# Usage: scripts/same-behaviour.sh BUILD_DIR OUT_DIR          (record)
#        scripts/same-behaviour.sh BUILD_DIR OUT_DIR --against REF_DIR
set -euo pipefail
build="$1" out="$2"
game="$build/src/emberlode"
[ -x "$game" ] || { echo "no game at $game" >&2; exit 2; }
rm -rf "$out"; mkdir -p "$out"
scratch="$(mktemp -d)"; trap 'rm -rf "$scratch"' EXIT

"$game" --headless --autoplay --journeys 1 --seed 1 --data-dir "$scratch/journey" >"$out/journey.txt" 2>&1

shots=()
for scene in TitleScene MapScene CombatScene TutNew; do
  for at in 0.5 2 6; do
    name="$scene-$at"
    "$game" --offscreen --seed 1 --data-dir "$scratch/$name" --scene "$scene" \
      --screenshot "$out/$name.png" --screenshot-at "$at" >/dev/null 2>&1 &
    shots+=("$name")
  done
done
wait

if [ "${3:-}" = "--against" ]; then
  ref="$4" differ=0
  for f in journey.txt "${shots[@]/%/.png}"; do
    cmp -s "$ref/$f" "$out/$f" || { echo "differs: $f"; differ=1; }
  done
  [ "$differ" = 0 ] && echo "same: journey and ${#shots[@]} pictures"
  exit "$differ"
fi
echo "recorded $(wc -l <"$out/journey.txt") journey lines and ${#shots[@]} pictures in $out"
