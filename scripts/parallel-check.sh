#!/usr/bin/env bash
# Checks the GNU parallel recipe on this machine: one `simulate` run of the
# journeys and scripts/parallel-simulate.sh of the same journeys in parts
# must write the same report.json, journeys.csv and balance.svg (cmp).
#
# Usage: scripts/parallel-check.sh [--tools PATH] [--journeys N] [--seed S] [--parts P]
#            [--keep DIR] [-- SIMULATE-OPTIONS...]
#   defaults: build-test/src/emberlode-tools, 12 journeys, seed 10, 4 parts;
#   the options after -- go to both runs (--game, --seconds, --set ...);
#   --keep leaves both reports in DIR/one-run and DIR/parallel.
# Exit status 0 when equal, 1 when not, 77 (a skip to ctest) without parallel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tools="$root/build-test/src/emberlode-tools" journeys=12 seed=10 parts=4 keep=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tools) tools="$2"; shift 2 ;;
    --journeys) journeys="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --parts) parts="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "parallel-check: unknown argument $1" >&2; exit 2 ;;
  esac
done
if ! command -v parallel >/dev/null 2>&1; then
  echo "parallel-check: skipped: GNU parallel is not installed (scripts/install-deps.sh --ci installs it)"
  exit 77
fi
if [ -n "$keep" ]; then
  work="$keep"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/emberlode-parallel-check-XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi

start=$(date +%s%N)
"$tools" simulate --journeys "$journeys" --seed "$seed" --out "$work/one-run" "${extra[@]}" \
  > "$work/one-run.log" 2>&1 || echo "parallel-check: the one run ended with status $? (see below)"
middle=$(date +%s%N)
bash "$root/scripts/parallel-simulate.sh" --journeys "$journeys" --seed "$seed" --parts "$parts" \
  --out "$work/parallel" --tools "$tools" -- "${extra[@]}" > "$work/parallel.log" 2>&1 ||
  echo "parallel-check: the parallel run ended with status $? (see below)"
end=$(date +%s%N)

status=0
for f in report.json journeys.csv balance.svg; do
  if ! cmp "$work/one-run/$f" "$work/parallel/$f"; then
    status=1
  fi
done
seconds() { printf '%d.%d' $(($1 / 1000000000)) $(($1 / 100000000 % 10)); }
echo "parallel-check: one run $(seconds $((middle - start))) s, $parts parts through parallel $(seconds $((end - middle))) s (wall)"
if [ "$status" -eq 0 ]; then
  echo "parallel-check: $journeys journeys of seed $seed in $parts parts, merged: report.json, journeys.csv and balance.svg equal one run's"
else
  echo "parallel-check: the merged parts differ from one run" >&2
  tail -n 20 "$work/one-run.log" "$work/parallel.log" >&2
fi
exit "$status"
