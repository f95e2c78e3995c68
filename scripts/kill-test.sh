#!/usr/bin/env bash
# Kills a headless autoplay with SIGKILL at random moments, then checks the
# save and starts the game again on the same folder, many times over.
# Prints: kills, unreadable saves, saves with values the game had to mend,
# victories printed but not in the save, temporary files found after kills and
# left after the restarts.
# Usage: scripts/kill-test.sh [BUILD_DIR] [KILLS]
set -uo pipefail
build="${1:-build}"
kills="${2:-200}"
game="$build/src/emberlode"
tools="$build/src/emberlode-tools"
dir="$(mktemp -d /tmp/ember-kill-XXXXXX)"
data="$dir/data"
# 1 when the run's last printed battle was a victory that the save does not
# hold: the planet has not moved on past it, its node is not beaten, and no
# victory at that node waits to be recorded.
last_victory_lost() {
  local last
  last="$(grep '^record kind=battle ' "$dir/out" | tail -n 1)"
  case "$last" in *result=victory*) ;; *) echo 0; return ;; esac
  [ -s "$data/SaveData.dat" ] || { echo 1; return; }
  "$tools" save dump "$data/SaveData.dat" 2>/dev/null | python3 -c '
import json, sys
fields = dict(kv.split("=", 1) for kv in sys.argv[1].split()[2:])
planet, node = int(fields["planet"]), int(fields["node"])
saved = {e["key"]: e["value"] for e in json.load(sys.stdin)["entries"]}
p = saved.get("planetNumber", 0)
kept = (p > planet or (planet == 9 and p == 1) or node in (saved.get("defeatedNodes") or [])
        or (saved.get("justWon") and saved.get("CurNode") == node))
print(0 if kept else 1)' "$last" 2>/dev/null || echo 1
}

unreadable=0 mended=0 lost=0 leftover_after_kill=0 leftover_after_restart=0 won=0 starts_failed=0
for ((i = 1; i <= kills; i++)); do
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
  lost=$((lost + $(last_victory_lost)))
done
# The restart after the last kill, run to a clean end.
"$game" --headless --autoplay --seconds 30 --data-dir "$data" >"$dir/out" 2>"$dir/err"
final_status=$?
leftover_after_restart=$(find "$data" -maxdepth 1 -name 'SaveData.dat.tmp*' | wc -l)
echo "kills=$kills victories_printed=$won unreadable_saves=$unreadable saves_with_values_to_mend=$mended battles_lost=$lost"
echo "temporary_files_after_kills=$leftover_after_kill temporary_files_after_final_restart=$leftover_after_restart"
echo "failed_starts=$starts_failed final_restart_status=$final_status files_in_folder=$(ls "$data" | tr '\n' ' ')"
rm -rf "$dir"
