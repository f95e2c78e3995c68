#!/usr/bin/env bash
# The merge of a Slurm-run balance simulation: queued by submit.sh to start
# once every task of the array has ended (afterany: a part with an unfinished
# journey still wrote its part.json); writes RUN_DIR/report.json,
# journeys.csv and balance.svg, the same bytes one run of all the journeys writes.
#SBATCH --job-name=emberlode-merge
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=%x-%j.log
set -euo pipefail
: "${EMBERLODE_TOOLS:?}" "${SIM_PARTS:?}" "${RUN_DIR:?}"
parts=()
for k in $(seq 1 "$SIM_PARTS"); do parts+=("$RUN_DIR/part-$k"); done
exec "$EMBERLODE_TOOLS" simulate merge "${parts[@]}" --out "$RUN_DIR"
