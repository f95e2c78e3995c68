#!/usr/bin/env bash
# Runs deploy/slurm/submit.sh against a Slurm of one node on this machine
# (Debian's slurm-wlm and munge: munged, slurmctld and slurmd on 127.0.0.1,
# with their key, sockets, state and logs in a scratch folder, ports 16817 and
# 16818) and checks that the merged report equals one `simulate` run of the
# same journeys (cmp). Starts the daemons and stops them again, whatever
# happens. Not part of CI: with the real game it takes minutes.
#
# Usage: scripts/slurm-check.sh [--tools PATH] [--journeys N] [--seed S] [--parts P]
#            [--cpus C] [--keep DIR] [-- SIMULATE-OPTIONS...]
#   defaults: build-test/src/emberlode-tools, 12 journeys, seed 10, 4 parts,
#   a node of 4 CPUs (so at most 4 parts at once); the options after -- go to
#   both runs (--game, --seconds, --set ...); --keep leaves the folder there.
# Exit status 0 when equal, 1 when not or Slurm did not run, 77 without slurm-wlm.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tools="$root/build-test/src/emberlode-tools" journeys=12 seed=10 parts=4 cpus=4 keep=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tools) tools="$2"; shift 2 ;;
    --journeys) journeys="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --parts) parts="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) echo "slurm-check: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in munged mungekey slurmctld slurmd sbatch sinfo; do
  if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
    echo "slurm-check: skipped: no $tool (apt-get install slurm-wlm munge)"
    exit 77
  fi
done
export PATH="$PATH:/usr/sbin"
tools="$(cd "$(dirname "$tools")" && pwd)/$(basename "$tools")"

if [ -n "$keep" ]; then
  work="$(mkdir -p "$keep" && cd "$keep" && pwd)"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/emberlode-slurm-check-XXXXXX")"
fi
chmod 755 "$work"
pids=()
stop() {
  # Only the daemons this script started, newest first.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  [ -n "$keep" ] || rm -rf "$work"
}
trap stop EXIT

t0=$(date +%s%N)
mkdir -p "$work/munge" "$work/state" "$work/spool"
chmod 700 "$work/munge"
mungekey --create --keyfile="$work/munge/munge.key"
munged --foreground --force --key-file="$work/munge/munge.key" --socket="$work/munge/socket" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" --seed-file="$work/munge/seed" \
  > "$work/munged.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$work/munge/socket" ] && break; sleep 0.1; done

host="$(hostname -s)"
cat > "$work/slurm.conf" <<EOF
ClusterName=emberlode-check
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=16817
SlurmdPort=16818
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=check Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF="$work/slurm.conf"
(cd "$work" && exec slurmctld -D -f "$SLURM_CONF" > "$work/slurmctld.out" 2>&1) &
pids+=($!)
sleep 1
(cd "$work" && exec slurmd -D -f "$SLURM_CONF" > "$work/slurmd.out" 2>&1) &
pids+=($!)
ready=0
for _ in $(seq 100); do
  if [ "$(sinfo -h -o %t 2>/dev/null)" = "idle" ]; then ready=1; break; fi
  sleep 0.2
done
if [ "$ready" -ne 1 ]; then
  echo "slurm-check: the node did not come up; the daemons said:" >&2
  tail -n 20 "$work"/*.out "$work"/*.log >&2 || true
  exit 1
fi
t1=$(date +%s%N)

"$tools" simulate --journeys "$journeys" --seed "$seed" --jobs "$cpus" --out "$work/one-run" "${extra[@]}" \
  > "$work/one-run.log" 2>&1 || echo "slurm-check: the one run ended with status $?"
t2=$(date +%s%N)
merge_status=0
bash "$root/deploy/slurm/submit.sh" --journeys "$journeys" --seed "$seed" --parts "$parts" \
  --run-dir "$work/slurm-run" --tools "$tools" --wait -- "${extra[@]}" > "$work/submit.log" 2>&1 || merge_status=$?
t3=$(date +%s%N)

status=0
for f in report.json journeys.csv balance.svg; do
  cmp "$work/one-run/$f" "$work/slurm-run/$f" || status=1
done
seconds() { printf '%d.%d' $(($1 / 1000000000)) $(($1 / 100000000 % 10)); }
echo "slurm-check: daemons up in $(seconds $((t1 - t0))) s; one run $(seconds $((t2 - t1))) s;" \
  "$parts parts through Slurm and the merge $(seconds $((t3 - t2))) s (wall, merge status $merge_status)"
if [ "$status" -eq 0 ]; then
  echo "slurm-check: $journeys journeys of seed $seed in $parts Slurm tasks, merged:" \
    "report.json, journeys.csv and balance.svg equal one run's"
else
  echo "slurm-check: the Slurm run's report differs from one run's" >&2
  tail -n 20 "$work/submit.log" "$work"/slurm-run/*.log >&2 || true
fi
exit "$status"
