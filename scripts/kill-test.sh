#!/usr/bin/env bash
# Kills a headless autoplay with SIGKILL at random moments, then checks the
# save and starts the game again on the same folder, many times over.
# Prints: kills, unreadable saves, saves with values the game had to mend,
# battles won but not in the save, temporary files found after kills and
# left after the restarts.
# Usage: scripts/kill-test.sh [BUILD_DIR] [KILLS]
set -uo pipefail
build="${1:-build}"
kills="${2:-200}"
game="$build/src/emberlode"
tools="$build/src/emberlode-tools"
dir="$(mktemp -d /tmp/ember-kill-XXXXXX)"
data="$dir/data"
# Every victory over the repeated first enemy is worth this much experience.
exp_per_win=18

saved_exp() {
  [ -s "$data/SaveData.dat" ] || { echo 0; return; }
  "$tools" save dump "$data/SaveData.dat" 2>/dev/null |
    sed -n 's/.*"key":"currentInfoSave","kind":"intArray","value":\[\([-0-9,]*\)\].*/\1/p' | cut -d, -f8
}

unreadable=0 mended=0 lost=0 leftover_after_kill=0 leftover_after_restart=0 won=0 starts_failed=0
for ((i = 1; i <= kills; i++)); do
  before="$(saved_exp)"; before="${before:-0}"
  "$game" --headless --autoplay --data-dir "$data" >"$dir/out" 2>"$dir/err" &
  pid=$!
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.3f", 0.02 + rand() * 1.5 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # A start that failed on its own (not by our kill) counts too.
  grep -q 'Fatal' "$dir/err" && starts_failed=$((starts_failed + 1))
  wins=$(grep -c 'result=victory' "$dir/out")
  won=$((won + wins))
  tmp=$(find "$data" -maxdepth 1 -name 'SaveData.dat.tmp*' | wc -l)
  leftover_after_kill=$((leftover_after_kill + tmp))
  if [ -e "$data/SaveData.dat" ]; then
    if ! "$tools" save dump "$data/SaveData.dat" >/dev/null 2>"$dir/check"; then
      unreadable=$((unreadable + 1))
      cat "$dir/check" >&2
    elif ! "$tools" save check "$data/SaveData.dat" >/dev/null 2>"$dir/check"; then
      mended=$((mended + 1))
      cat "$dir/check" >&2
    fi
  fi
  after="$(saved_exp)"; after="${after:-0}"
  kept=$(((after - before) / exp_per_win))
  [ "$wins" -gt "$kept" ] && lost=$((lost + wins - kept))
done
# The restart after the last kill, run to a clean end.
"$game" --headless --autoplay --seconds 30 --data-dir "$data" >"$dir/out" 2>"$dir/err"
final_status=$?
leftover_after_restart=$(find "$data" -maxdepth 1 -name 'SaveData.dat.tmp*' | wc -l)
echo "kills=$kills victories_printed=$won unreadable_saves=$unreadable saves_with_values_to_mend=$mended battles_lost=$lost"
echo "temporary_files_after_kills=$leftover_after_kill temporary_files_after_final_restart=$leftover_after_restart"
echo "failed_starts=$starts_failed final_restart_status=$final_status files_in_folder=$(ls "$data" | tr '\n' ' ')"
rm -rf "$dir"
