#!/bin/sh
# Stands in for the game in the simulator's tests: it checks how it was
# started and prints canned journey lines, chosen by --seed:
#   1, 2  whole journeys through every planet (2 also sends broken and split lines)
#   3     dies by a signal        4  ends without finishing the journey
#   5     hangs                   6  sends overlong lines, then exits with status 3 mid-line
#   7     plays nothing and exits with status 0
#   10 and up  whole journeys like 1
# Changed data (EMBERLODE_DATA_OVERLAY) must hold map.json; its first
# shrineHeal is added to the health on every arrival.
set -u
fail() { echo "stand-in: $*" >&2; exit 64; }
[ "$#" -eq 10 ] || fail "expected 10 arguments, got $#: $*"
[ "$1 $2 $3 $4 $5 $7 $9" = "--headless --autoplay --journeys 1 --seed --data-dir --seconds" ] || fail "bad arguments: $*"
seed=$6
dir=$8
heal=0
if [ -n "${EMBERLODE_DATA_OVERLAY+set}" ]; then
  [ -f "$EMBERLODE_DATA_OVERLAY/map.json" ] || fail "changed data without map.json in $EMBERLODE_DATA_OVERLAY"
  heal=$(sed -n 's/.*"shrineHeal": *\([0-9]*\).*/\1/p' "$EMBERLODE_DATA_OVERLAY/map.json" | head -n 1)
fi
[ -d "$dir" ] || fail "no data folder $dir"
[ -z "$(ls -A "$dir")" ] || fail "data folder $dir was used before"
: > "$dir/SaveData.dat"

battles() {  # planet count
  b=1
  while [ "$b" -le "$2" ]; do
    at=$((at + 60 + b))
    if [ $(((seed * 7 + $1 * 3 + b) % 5)) -eq 0 ]; then r=defeat; else r=victory; level=$((level + 1)); fi
    echo "record kind=battle planet=$1 node=$b ring=$((b % 3)) enemyLevel=$((1 + 3 * $1 + b)) playerLevel=$level result=$r seconds=$((55 + b)).50 at=$at.00"
    echo "battle $b result=$r hands=2 turns=5 seconds=$((55 + b)).50"
    b=$((b + 1))
  done
}

journey() {
  at=0
  level=1
  p=0
  while [ "$p" -le 9 ]; do
    if [ "$p" -gt 0 ]; then
      at=$((at + 30))
      echo "record kind=arrival planet=$p level=$level attack=$((10 + 2 * p)) defense=$((5 + p)) health=$((40 + 5 * p + heal)) maxHealth=$((45 + 5 * p)) mana=$((3 + p / 3)) at=$at.00"
      echo "journey planet=$p battles=0 defeats=0 level=$level seconds=$at.00"
    fi
    battles "$p" $((2 + (seed + p) % 3))
    [ $((p % 3)) -eq 1 ] && echo "record kind=shrine planet=$p node=9 health=$((30 + p)) at=$at.00"
    p=$((p + 1))
  done
  echo "record kind=complete at=$at.00"
  echo "journey complete seconds=$at.00"
}

case "$seed" in
  1) journey ;;
  2)
    printf 'record kind=shri'
    sleep 0.2
    printf 'ne planet=0 node=8 health=33 at=1.00\n'
    echo "record kind=battle planet=12 node=1 ring=0 enemyLevel=1 playerLevel=1 result=victory seconds=1.00 at=1.00"
    echo "[Autoplayer] a log line that is not a record"
    echo "record kind=shrine planet=0 health=3 at=2.00"
    journey
    ;;
  3)
    at=0 level=1
    battles 0 2
    kill -SEGV $$
    ;;
  4)
    at=0 level=1
    battles 0 3
    ;;
  5) exec sleep 30 ;;
  6)
    printf '[Log] %06000d\n' 0
    printf 'record kind=complete at=1.00 pad=%05000d\n' 0
    printf 'record kind=battle planet=1'
    exit 3
    ;;
  7) exit 0 ;;
  [1-9][0-9]*) journey ;;
  *) fail "no canned journey for seed $seed" ;;
esac
