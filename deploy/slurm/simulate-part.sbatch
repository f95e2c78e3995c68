#!/usr/bin/env bash
# One part of a balance simulation per task of a Slurm job array: task K of
# an array of N plays `simulate --shard K/N` and writes RUN_DIR/part-K/part.json.
# Submitted by deploy/slurm/submit.sh, which sets the variables below and
# queues the merge after the array.
#SBATCH --job-name=emberlode-part
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=%x-%A_%a.log
set -euo pipefail
: "${EMBERLODE_TOOLS:?}" "${SIM_JOURNEYS:?}" "${SIM_SEED:?}" "${SIM_PARTS:?}" "${RUN_DIR:?}"
k="${SLURM_ARRAY_TASK_ID:?this script runs as a job array: sbatch --array=1-N}"
read -r -a options <<< "${SIM_OPTIONS:-}"
# One journey at a time: Slurm hands each task its own core.
exec "$EMBERLODE_TOOLS" simulate --journeys "$SIM_JOURNEYS" --seed "$SIM_SEED" --shard "$k/$SIM_PARTS" \
  --jobs "${SLURM_CPUS_PER_TASK:-1}" --out "$RUN_DIR/part-$k" "${options[@]}"
