#!/usr/bin/env bash
# The layout check over every screen a player passes: a tour of the title's
# panels (consent, tip jar, settings, how to play, credits, deleting progress),
# then a whole seeded journey played by the bots, both drawn offscreen and
# judged by the phone's rules. Prints the breaches counted by rule, then each
# one as "rule | scene | element | detail (screen)".
#
# Usage: scripts/layout-check.sh [GAME] [--seed N] [--allow FILE] [--out DIR]
#   GAME     the game program (default build-test/src/emberlode)
#   --allow  known breaches, one "rule | scene | element" a line (scene may be
#            "*", "# reason" may follow); with it the exit status is 1 when a
#            breach is not listed, and those are printed last
#   --out    keeps the reports and a picture of every judged screen there
set -euo pipefail
cd "$(dirname "$0")/.."
game=build-test/src/emberlode
seed=1
allow=""
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --allow) allow="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) game="$1"; shift ;;
  esac
done
[ -x "$game" ] || { echo "layout-check: no game program at $game" >&2; exit 2; }
work="$(mktemp -d "${TMPDIR:-/tmp}/emberlode-layout.XXXXXX")"
trap 'rm -rf "$work"' EXIT
[ -n "$out" ] && mkdir -p "$out" && work_out="$out" || work_out="$work"

tour=GDPRAcceptButton,TipJarButton,TipButton,PurchaseCancelButton,CloseTipJarButton,SettingsButton
tour=$tour,ManualButton,CloseManualButton,CreditsButton,CloseCreditsButton,DeleteProgressButton
tour=$tour,CancelDeleteButton,CloseSettingsButton

run() {  # NAME ARGS...: a run of the game, its terminal kept for when it fails
  local name="$1"; shift
  "$game" --offscreen --seed "$seed" --data-dir "$work/$name" --analytics off \
    --layout-check "$work_out/$name.txt" "$@" >"$work/$name.log" 2>&1 ||
    { echo "layout-check: the $name run failed:" >&2; tail -20 "$work/$name.log" >&2; exit 2; }
}
run title-tour --seconds 30 --layout-tour "$tour"
run journey --autoplay --journeys 1 --seconds 20000

# Breach lines of both runs, once per rule, scene and element.
breaches="$work/breaches.txt"
for f in "$work_out/title-tour.txt" "$work_out/journey.txt"; do
  sed -n '/^breaches/,$p' "$f" | tail -n +2
done | awk -F' [|] ' '!seen[$1 FS $2 FS $3]++' > "$breaches"
screens=$(cat "$work_out/title-tour.txt" "$work_out/journey.txt" | awk '/^layout check:/ {n += $3} END {print n}')

echo "layout check (seed $seed): $screens screens, $(wc -l < "$breaches") breaches"
awk -F' [|] ' '{n[$1]++} END {for (r in n) printf "  %s: %d\n", r, n[r]}' "$breaches" | sort
cat "$breaches"
[ -z "$allow" ] && exit 0

# Breaches the allow file does not list.
new="$work/new.txt"
awk -F' *[|] *' '
  NR == FNR {
    line = $0; sub(/[ \t]*#.*/, "", line); if (line ~ /^[ \t]*$/) next
    split(line, k, / *[|] */); gsub(/^[ \t]+|[ \t]+$/, "", k[1]); gsub(/^[ \t]+|[ \t]+$/, "", k[3])
    gsub(/^[ \t]+|[ \t]+$/, "", k[2]); ok[k[1] SUBSEP k[2] SUBSEP k[3]] = 1; next
  }
  !(($1 SUBSEP $2 SUBSEP $3) in ok) && !(($1 SUBSEP "*" SUBSEP $3) in ok)
' "$allow" "$breaches" > "$new"
if [ -s "$new" ]; then
  echo
  echo "$(wc -l < "$new") breaches not in $allow:"
  cat "$new"
  exit 1
fi
echo "every breach is listed in $allow"
