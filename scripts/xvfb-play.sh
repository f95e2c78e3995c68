#!/usr/bin/env bash
# A play by clicks in a real window under Xvfb, recorded with --record, then
# replayed offscreen with --replay: both must end on the same save and the same
# last screenshot. The clicks come from TAPS (any --record file, e.g. of a bot's
# run: `emberlode --offscreen --autoplay --seed 3 --seconds 150 --record bot.jsonl`),
# sent by xdotool as mouse presses at the same spacing in time.
#
# Usage: scripts/xvfb-play.sh [GAME] --taps FILE [--seconds S] [--seed N] [--out DIR]
#   needs Xvfb and xdotool (apt install xvfb xdotool); GAME defaults to
#   build-test/src/emberlode, emberlode-tools is taken from beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build-test/src/emberlode
taps=""
seconds=150
seed=3
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --taps) taps="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) game="$1"; shift ;;
  esac
done
tools="$(dirname "$game")/emberlode-tools"
[ -n "$taps" ] && [ -r "$taps" ] || { echo "xvfb-play: --taps FILE is needed" >&2; exit 2; }
for p in "$game" "$tools"; do [ -x "$p" ] || { echo "xvfb-play: no program at $p" >&2; exit 2; }; done
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-play: needs Xvfb and xdotool" >&2; exit 2; }
[ -n "$out" ] || out="$(mktemp -d "${TMPDIR:-/tmp}/emberlode-xvfb.XXXXXX")"
mkdir -p "$out"
rm -rf "$out/window" "$out/replay" "$out/play.jsonl"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
# 1080 lines tall: the window opens 972 high, the offscreen picture's size.
Xvfb ":$display" -screen 0 1000x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=":$display"

"$game" --seed "$seed" --data-dir "$out/window" --record "$out/play.jsonl" \
  --screenshot "$out/window.png" --screenshot-at "$seconds" >"$out/window.log" 2>&1 &
window=$!
win=$(xdotool search --sync --name Emberlode | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y, WIDTH, HEIGHT
echo "window $WIDTH x $HEIGHT at $X,$Y on :$display"

lines() { [ -e "$out/play.jsonl" ] && wc -l < "$out/play.jsonl" || echo 0; }
prev=0
while IFS= read -r line; do
  [[ $line =~ \"t\":([0-9.]+).*\"event\":\"(down|up)\".*\"x\":([-0-9.]+),\"y\":([-0-9.]+) ]] || continue
  t=${BASH_REMATCH[1]} kind=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  cw=$WIDTH ch=$HEIGHT
  [[ $line =~ \"canvas\":\[([0-9]+),([0-9]+)\] ]] && cw=${BASH_REMATCH[1]} ch=${BASH_REMATCH[2]}
  kill -0 "$window" 2>/dev/null || break
  # As long between two clicks as the taps had between them.
  sleep "$(awk -v a="$t" -v b="$prev" 'BEGIN { d = a - b; print (d > 0 ? d : 0) }')"
  prev=$t
  read -r px py < <(awk -v x="$x" -v y="$y" -v cw="$cw" -v ch="$ch" -v w="$WIDTH" -v h="$HEIGHT" -v ox="$X" -v oy="$Y" \
    'BEGIN { printf "%d %d\n", ox + x * w / cw + 0.5, oy + y * h / ch + 0.5 }')
  before=$(lines)
  if [ "$kind" = down ]; then xdotool mousemove "$px" "$py" mousedown 1; else xdotool mousemove "$px" "$py" mouseup 1; fi
  # The window writes the click down on the frame that takes it.
  for _ in $(seq 100); do [ "$(lines)" -gt "$before" ] && break; sleep 0.01; done
done < "$taps"
wait "$window" || { echo "xvfb-play: the window's game failed; see $out/window.log" >&2; exit 1; }

"$game" --offscreen --seed "$seed" --data-dir "$out/replay" --replay "$out/play.jsonl" \
  --screenshot "$out/replay.png" --screenshot-at "$seconds" >"$out/replay.log" 2>&1
"$tools" save dump "$out/window/SaveData.dat" >"$out/window-save.json"
"$tools" save dump "$out/replay/SaveData.dat" >"$out/replay-save.json"
echo "recorded $(lines) touches in $out/play.jsonl"
status=0
if cmp -s "$out/window-save.json" "$out/replay-save.json"; then echo "same save"; else echo "the saves differ"; status=1; fi
if cmp -s "$out/window.png" "$out/replay.png"; then echo "same last screenshot"; else echo "the screenshots differ"; status=1; fi
exit $status
