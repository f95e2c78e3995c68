#!/usr/bin/env bash
# Queues a balance simulation on a Slurm cluster: a job array of P parts (one
# `simulate --shard K/P` per task) and the merge after it.
#
# Usage: deploy/slurm/submit.sh --journeys N --seed S --parts P --run-dir DIR
#            [--tools PATH] [--wait] [-- SIMULATE-OPTIONS...]
#   --run-dir  where the parts and the report go: a folder every node sees
#              (a shared file system); the job logs go there too
#   --tools    emberlode-tools at a path every node has (default: the one on PATH)
#   --wait     return when the merge has ended, with its exit status
#   after --   more options for every part (--seconds, --wall-limit, --set FILE,
#              --game PATH), without spaces inside an option
# Extra sbatch options (partition, account, time) come from the usual
# SBATCH_* environment variables, e.g. SBATCH_PARTITION=long.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
journeys="" seed="" parts="" run_dir="" tools="" wait=0
while [ $# -gt 0 ]; do
  case "$1" in
    --journeys) journeys="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --parts) parts="$2"; shift 2 ;;
    --run-dir) run_dir="$2"; shift 2 ;;
    --tools) tools="$2"; shift 2 ;;
    --wait) wait=1; shift ;;
    --) shift; break ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) echo "submit: unknown argument $1" >&2; exit 2 ;;
  esac
done
for v in journeys seed parts; do
  [[ "${!v}" =~ ^[0-9]+$ ]] || { echo "submit: --$v needs a whole number" >&2; exit 2; }
done
[ -n "$run_dir" ] || { echo "submit: --run-dir needs a folder every node sees" >&2; exit 2; }
tools="${tools:-$(command -v emberlode-tools || true)}"
[ -n "$tools" ] || { echo "submit: no emberlode-tools on PATH; give --tools PATH" >&2; exit 2; }
mkdir -p "$run_dir"
run_dir="$(cd "$run_dir" && pwd)"

export EMBERLODE_TOOLS="$tools" SIM_JOURNEYS="$journeys" SIM_SEED="$seed" SIM_PARTS="$parts" RUN_DIR="$run_dir"
# shellcheck source=../../scripts/simulate-options.sh
source "$here/../../scripts/simulate-options.sh"
options=()
if [ $# -gt 0 ]; then mapfile -t options < <(absolute_files "$@"); fi
export SIM_OPTIONS="${options[*]}"
array=$(sbatch --parsable --array="1-$parts" --chdir="$run_dir" --export=ALL "$here/simulate-part.sbatch")
array="${array%%;*}"
merge_opts=(--parsable --dependency="afterany:$array" --chdir="$run_dir" --export=ALL)
[ "$wait" -eq 1 ] && merge_opts+=(--wait)
echo "submit: parts in job array $array, the merge after it; the report goes to $run_dir" >&2
sbatch "${merge_opts[@]}" "$here/simulate-merge.sbatch"
