#!/usr/bin/env bash
# The layout check over every screen a player passes: a tour of the title's
# panels (consent, privacy terms, tip jar, settings, how to play, credits,
# deleting progress), one of the map's comet note and comet page, then a whole
# seeded journey played by the bots, all drawn offscreen and judged by the
# phone's rules. Prints the breaches counted by rule, then each one as
# "rule | scene | element | detail (screen)".
#
# Usage: scripts/layout-check.sh [GAME] [--seed N] [--allow FILE [--update]] [--out DIR]
#   GAME     the game program (default build-test/src/emberlode)
#   --allow  known breaches, one "rule | scene | element" a line (scene may be
#            "*", "# reason" may follow); with it the exit status is 1 when a
#            breach is not listed, and those are printed last
#   --update rewrites the allow file to today's breaches: fixed ones leave it,
#            new ones join it marked "# new: say why it may stand"
#   --out    keeps the reports and a picture and UI dump of every judged screen
set -euo pipefail
cd "$(dirname "$0")/.."
game=build-test/src/emberlode
seed=1
allow=""
update=0
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --allow) allow="$2"; shift 2 ;;
    --update) update=1; shift ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) game="$1"; shift ;;
  esac
done
[ -x "$game" ] || { echo "layout-check: no game program at $game" >&2; exit 2; }
work="$(mktemp -d "${TMPDIR:-/tmp}/emberlode-layout.XXXXXX")"
trap 'rm -rf "$work"' EXIT
[ -n "$out" ] && mkdir -p "$out" && work_out="$out" || work_out="$work"

tour=GDPRViewTermsButton,ClosePrivacyTermsButton,GDPRAcceptButton,TipJarButton,TipButton,PurchaseCancelButton,CloseTipJarButton,SettingsButton
tour=$tour,ManualButton,ManualNextButton,ManualNextButton,ManualNextButton,ManualNextButton,ManualNextButton
tour=$tour,ManualNextButton,ManualNextButton,CloseManualButton,CreditsButton,CloseCreditsButton,DeleteProgressButton
tour=$tour,CancelDeleteButton,CloseSettingsButton

run_env=()  # variables for the next run only
run() {  # NAME ARGS...: a run of the game, its terminal kept for when it fails
  local name="$1"; shift
  local pictures=()
  [ -n "$out" ] && pictures=(--layout-pictures "$out/$name")
  env "${run_env[@]}" "$game" --offscreen --seed "$seed" --data-dir "$work/$name" --analytics off \
    --layout-check "$work_out/$name.txt" "${pictures[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { echo "layout-check: the $name run failed:" >&2; tail -20 "$work/$name.log" >&2; exit 2; }
  run_env=()
}
# The terms open in the game's own panel; with no program on the PATH the
# system's URL opener finds no browser to start on this machine.
mkdir -p "$work/no-programs"
run_env=(PATH="$work/no-programs")
run title-tour --seconds 60 --layout-tour "$tour"
# The map's first visit: its comet note, then the comet's page of the settings.
run map-tour --seconds 30 --scene MapScene \
  --layout-tour CloseCometPopupButton,SettingsButton,CometButton,CloseCometPopupButton,CloseSettingsButton
run journey --autoplay --journeys 1 --seconds 20000

# Breach lines of both runs, once per rule, scene and element.
breaches="$work/breaches.txt"
reports=("$work_out/title-tour.txt" "$work_out/map-tour.txt" "$work_out/journey.txt")
for f in "${reports[@]}"; do
  sed -n '/^breaches/,$p' "$f" | tail -n +2
done | awk -F' [|] ' '!seen[$1 FS $2 FS $3]++' > "$breaches"
screens=$(cat "${reports[@]}" | awk '/^layout check:/ {n += $3} END {print n}')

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
if [ "$update" = 1 ]; then
  # Kept: the comments and every listed breach still seen; then the new ones.
  awk -F' *[|] *' '
    NR == FNR { key = $1 SUBSEP $2 SUBSEP $3; seen[key] = 1; seen[$1 SUBSEP "*" SUBSEP $3] = 1; next }
    /^[ \t]*(#|$)/ { print; next }
    {
      line = $0; sub(/[ \t]*#.*/, "", line); split(line, k, / *[|] */)
      for (i = 1; i <= 3; i++) gsub(/^[ \t]+|[ \t]+$/, "", k[i])
      if ((k[1] SUBSEP k[2] SUBSEP k[3]) in seen) print; else print "fixed, dropped: " $0 > "/dev/stderr"
    }
  ' "$breaches" "$allow" > "$work/allow.txt"
  awk -F' [|] ' '{ print $1 " | " $2 " | " $3 "  # new: say why it may stand" }' "$new" >> "$work/allow.txt"
  cp "$work/allow.txt" "$allow"
  echo "$allow now lists today's breaches ($(wc -l < "$new") new)"
  exit 0
fi
if [ -s "$new" ]; then
  echo
  echo "$(wc -l < "$new") breaches not in $allow:"
  cat "$new"
  exit 1
fi
echo "every breach is listed in $allow"
