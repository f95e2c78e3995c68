#!/usr/bin/env bash
# Kills a headless autoplay with SIGKILL at random moments, checks the save
# after each kill and starts the game again on the same folder, from the title,
# at least KILLS times and on until a whole journey has been played (the
# Sun's boss has fallen), so every kind of moment is hit: battles, the map,
# shrines, the end screens of ordinary and boss victories.
#
# After each kill it counts: unreadable saves, saves with values the game
# would mend, victories printed but not in the save (battles lost), victories
# kept without their experience (rewards lost), temporary files. Exits 0 only
# when all of those are 0 and the final restart ends cleanly; 1 when anything
# was lost or bad, or a start failed on its own; 2 when it cannot run.
#
# Usage: scripts/kill-test.sh [BUILD_DIR] [KILLS]
#   BUILD_DIR: a build folder holding src/emberlode and src/emberlode-tools
#   (default: build-test, else build-play, the README's folders).
set -uo pipefail
cd "$(dirname "$0")/.."

if [ $# -ge 1 ] && [ -n "$1" ]; then
  build="$1"
else
  build=""
  for b in build-test build-play; do
    [ -x "$b/src/emberlode" ] && [ -x "$b/src/emberlode-tools" ] && { build="$b"; break; }
  done
fi
kills="${2:-200}"
game="$build/src/emberlode"
tools="$build/src/emberlode-tools"
if [ -z "$build" ] || [ ! -x "$game" ] || [ ! -x "$tools" ]; then
  echo "kill-test: no game to test: build it first (the README's build-test or build-play), or name the folder" >&2
  echo "usage: scripts/kill-test.sh [BUILD_DIR] [KILLS]" >&2
  exit 2
fi
case "$kills" in '' | *[!0-9]*) echo "kill-test: KILLS must be a whole number, not '$kills'" >&2; exit 2 ;; esac
command -v python3 >/dev/null || { echo "kill-test: needs python3 to read the save dumps" >&2; exit 2; }
# A cap, so a journey that never ends still ends the test (and fails it).
max_kills=$((kills * 4 > 2000 ? kills * 4 : 2000))

dir="$(mktemp -d /tmp/ember-kill-XXXXXX)"
data="$dir/data"
trap 'rm -rf "$dir"' EXIT

# The total experience the save holds ("" without a readable record).
saved_exp() {
  [ -s "$data/SaveData.dat" ] || return 0
  "$tools" save dump "$data/SaveData.dat" 2>/dev/null | python3 -c '
import json, sys
saved = {e["key"]: e["value"] for e in json.load(sys.stdin)["entries"]}
stats = saved.get("currentInfoSave")
print(stats[7] if isinstance(stats, list) and len(stats) == 11 else "")' 2>/dev/null
}

# "battle" when the run's last printed battle was a victory that the save does
# not hold (the planet has not moved on past it, its node is not beaten, and
# no victory at that node waits to be recorded); "reward" when it holds the
# victory but not its experience (every battle of the run was won, yet the
# total is no more than when the run started), "checked" when it holds both;
# else "ok".
last_victory() {
  local last exp0="$1"
  last="$(grep '^record kind=battle ' "$dir/out" | tail -n 1)"
  case "$last" in *result=victory*) ;; *) echo ok; return ;; esac
  [ -s "$data/SaveData.dat" ] || { echo battle; return; }
  local battles victories
  battles=$(grep -c '^record kind=battle ' "$dir/out")
  victories=$(grep -c '^record kind=battle .*result=victory' "$dir/out")
  "$tools" save dump "$data/SaveData.dat" 2>/dev/null | python3 -c '
import json, sys
fields = dict(kv.split("=", 1) for kv in sys.argv[1].split()[2:])
planet, node = int(fields["planet"]), int(fields["node"])
saved = {e["key"]: e["value"] for e in json.load(sys.stdin)["entries"]}
# A key the game has not written yet holds its default (CurNode 0 until the
# first map: the tutorial boss is won at node 0).
p = saved.get("planetNumber", 0)
kept = (p > planet or (planet == 9 and p == 1) or node in (saved.get("defeatedNodes") or [])
        or (saved.get("justWon") and saved.get("CurNode", 0) == node))
if not kept:
    print("battle")
    sys.exit()
stats = saved.get("currentInfoSave")
exp0, battles, victories = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
# A defeat sends the record back to a checkpoint, so only runs that won every battle are judged.
if battles == victories and exp0 != "" and isinstance(stats, list) and len(stats) == 11:
    print("reward" if stats[7] <= int(exp0) else "checked")
else:
    print("ok")' "$last" "$exp0" "$battles" "$victories" 2>/dev/null || echo battle
}

unreadable=0 mended=0 lost=0 rewards_lost=0 rewards_checked=0 leftover_after_kill=0 won=0 boss_won=0 starts_failed=0
journeys=0 highest_planet=0 done=0
for ((i = 1; i <= max_kills; i++)); do
  exp0="$(saved_exp)"
  "$game" --headless --autoplay --data-dir "$data" >"$dir/out" 2>"$dir/err" &
  pid=$!
  if ((i % 2 == 0)); then
    # Every other kill lands just after a victory is printed: the end screens,
    # where the reward is shown while the save must already hold it. A bot's
    # end screen lasts milliseconds, so the wait is short and polled often.
    target=$((1 + RANDOM % 3))
    for ((t = 0; t < 3000; t++)); do
      [ "$(grep -c 'result=victory' "$dir/out" 2>/dev/null)" -ge "$target" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.001
    done
    sleep "$(awk -v s="$RANDOM$i" 'BEGIN { srand(s); printf "%.4f", rand() * 0.004 }')"
  else
    sleep "$(awk -v s="$RANDOM$i" 'BEGIN { srand(s); printf "%.3f", 0.02 + rand() * 1.5 }')"
  fi
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  run_status=$?
  if [ "$run_status" -ne 137 ]; then
    # It ended before the kill: a start that failed on its own.
    starts_failed=$((starts_failed + 1))
    echo "kill-test: run $i ended by itself with status $run_status:" >&2
    tail -n 5 "$dir/err" >&2
  fi
  grep -q 'Fatal' "$dir/err" && starts_failed=$((starts_failed + 1))
  won=$((won + $(grep -c '^record kind=battle .*result=victory' "$dir/out")))
  boss_won=$((boss_won + $(grep -c '^record kind=battle .* ring=3 .*result=victory' "$dir/out")))
  journeys=$((journeys + $(grep -c '^journey complete' "$dir/out")))
  for p in $(grep -o '^planet [0-9]* reached' "$dir/out" | awk '{print $2}'); do
    [ "$p" -gt "$highest_planet" ] && highest_planet=$p
  done
  leftover_after_kill=$((leftover_after_kill + $(find "$data" -maxdepth 1 -name 'SaveData.dat.tmp*' | wc -l)))
  if [ -e "$data/SaveData.dat" ]; then
    if ! "$tools" save dump "$data/SaveData.dat" >/dev/null 2>"$dir/check"; then
      unreadable=$((unreadable + 1))
      cat "$dir/check" >&2
    elif ! "$tools" save check "$data/SaveData.dat" >/dev/null 2>"$dir/check"; then
      mended=$((mended + 1))
      cat "$dir/check" >&2
    fi
  fi
  case "$(last_victory "$exp0")" in
    battle) lost=$((lost + 1)); echo "kill-test: run $i: a victory is not in the save" >&2 ;;
    reward) rewards_lost=$((rewards_lost + 1)); echo "kill-test: run $i: a victory is saved without its experience" >&2 ;;
    checked) rewards_checked=$((rewards_checked + 1)) ;;
  esac
  if [ "$i" -ge "$kills" ] && [ "$journeys" -ge 1 ]; then
    done=$i
    break
  fi
done
[ "$done" -gt 0 ] || done=$max_kills
# The restart after the last kill, run to a clean end.
"$game" --headless --autoplay --seconds 30 --data-dir "$data" >"$dir/out" 2>"$dir/err"
final_status=$?
leftover_after_restart=$(find "$data" -maxdepth 1 -name 'SaveData.dat.tmp*' | wc -l)
set_aside=$(find "$data" -maxdepth 1 \( -name 'SaveData.dat.bad*' -o -name 'SaveData.dat.unreadable*' \) | wc -l)
echo "kills=$done victories_printed=$won boss_victories_printed=$boss_won journeys_completed=$journeys highest_planet_reached=$highest_planet"
echo "unreadable_saves=$unreadable saves_with_values_to_mend=$mended saves_set_aside=$set_aside battles_lost=$lost rewards_lost=$rewards_lost (of $rewards_checked checked)"
echo "temporary_files_after_kills=$leftover_after_kill temporary_files_after_final_restart=$leftover_after_restart"
echo "failed_starts=$starts_failed final_restart_status=$final_status files_in_folder=$(ls "$data" | tr '\n' ' ')"

status=0
[ "$journeys" -ge 1 ] || { echo "kill-test: FAILED: no whole journey within $done kills" >&2; status=1; }
for v in unreadable mended set_aside lost rewards_lost leftover_after_restart starts_failed final_status; do
  if [ "${!v}" -ne 0 ]; then
    echo "kill-test: FAILED: $v=${!v}" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "kill-test: passed"
exit "$status"
