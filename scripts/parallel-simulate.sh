#!/usr/bin/env bash
# The balance simulator spread with GNU parallel (Debian's `parallel`): the
# journeys of one seed in P parts (`simulate --shard K/P`), as many at once as
# the hosts take, then `simulate merge` into the report one run of them all
# writes (report.json, journeys.csv, balance.svg, the same bytes).
#
# Usage: scripts/parallel-simulate.sh --journeys N --seed S --parts P [--out DIR]
#            [--tools PATH] [--sshlogin LOGINS] [--jobs-per-host J] [-- SIMULATE-OPTIONS...]
#   --out       the merged report (default ./simulation); the parts go to DIR/parts
#   --tools     emberlode-tools (default build-test/src/emberlode-tools); on other
#               hosts the same path, or a name on their PATH
#   --sshlogin  hosts as parallel takes them, e.g. ":,8/alice@big1,alice@big2":
#               ":" is this machine, "8/" caps a host at 8 parts at once. Each
#               host needs the game and the tools installed (cmake --install) and
#               ssh without a password; a part runs there in a folder of the same
#               path as DIR/parts here, and its part.json is copied back (--return)
#               and removed there (--cleanup).
#   --jobs-per-host  parts at once on a host (default: one per core)
#   after --     more options for every part: --seconds, --wall-limit, --game,
#               --set FILE (on every host at that path), --jobs (journeys at
#               once within a part, default 1)
# Exit status: the merge's (0 when every journey finished), 2 for bad usage.
set -euo pipefail

usage() { sed -n '2,23p' "$0"; }
journeys="" seed="" parts="" out="simulation" tools="" sshlogin="" perhost=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --journeys) journeys="${2:-}"; shift 2 ;;
    --seed) seed="${2:-}"; shift 2 ;;
    --parts) parts="${2:-}"; shift 2 ;;
    --out) out="${2:-}"; shift 2 ;;
    --tools) tools="${2:-}"; shift 2 ;;
    --sshlogin) sshlogin="${2:-}"; shift 2 ;;
    --jobs-per-host) perhost="${2:-}"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) usage; exit 0 ;;
    *) echo "parallel-simulate: unknown argument $1" >&2; usage >&2; exit 2 ;;
  esac
done
for v in journeys seed parts; do
  if ! [[ "${!v}" =~ ^[0-9]+$ ]]; then
    echo "parallel-simulate: --$v needs a whole number" >&2
    exit 2
  fi
done
if ! command -v parallel >/dev/null 2>&1; then
  echo "parallel-simulate: GNU parallel is not installed (apt-get install parallel)" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
tools="${tools:-$root/build-test/src/emberlode-tools}"
# The parts run in a folder of their own: a relative path is made absolute.
if [[ "$tools" == */* && -e "$tools" ]]; then tools="$(cd "$(dirname "$tools")" && pwd)/$(basename "$tools")"; fi
# shellcheck source=simulate-options.sh
source "$root/scripts/simulate-options.sh"
if [ ${#extra[@]} -gt 0 ]; then mapfile -t extra < <(absolute_files "${extra[@]}"); fi
# One journey at a time within a part unless the caller says otherwise:
# parallel already runs a part per core.
have_jobs=0
for a in "${extra[@]}"; do [[ "$a" == --jobs || "$a" == --jobs=* ]] && have_jobs=1; done
[ "$have_jobs" -eq 1 ] || extra+=(--jobs 1)

mkdir -p "$out"
out="$(cd "$out" && pwd)"
partsdir="$out/parts"
rm -rf "$partsdir"
mkdir -p "$partsdir"

opts=(--will-cite --quote --halt never --line-buffer --tagstring "part {}/$parts")
[ -n "$perhost" ] && opts+=(--jobs "$perhost")
if [ -n "$sshlogin" ]; then
  # Each host runs its parts in a folder of the same path and sends part.json
  # back to the same place here (this machine, ":", keeps its own).
  opts+=(--sshlogin "$sshlogin" --workdir "$partsdir" --return "part-{}/part.json" --cleanup)
fi
# The parts' own status is the merge's to judge: a part with an unfinished
# journey still wrote its part.json.
(cd "$partsdir" && parallel "${opts[@]}" \
  "$tools" simulate --journeys "$journeys" --seed "$seed" --shard "{}/$parts" --out "part-{}" "${extra[@]}" \
  ::: $(seq 1 "$parts")) || true
part_dirs=()
for k in $(seq 1 "$parts"); do part_dirs+=("$partsdir/part-$k"); done
exec "$tools" simulate merge "${part_dirs[@]}" --out "$out"
