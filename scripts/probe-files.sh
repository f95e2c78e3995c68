#!/usr/bin/env bash
# Probes the game's files as a tester of the shipped game would: links planted
# where it writes, a lock it cannot take, damaged cache entries, folders it
# cannot write, broken data files, simulate on a game that plays nothing.
# Prints one line per probe, "probe: what happened", for comparing builds:
#   scripts/probe-files.sh [BUILD]     (default build-test)
# Probes that need root (tmpfs, another user) say "skipped" without it.
set -u
build="${1:-build-test}"
game="$(cd "$build/src" 2>/dev/null && pwd)/emberlode"
tools="$(dirname "$game")/emberlode-tools"
[ -x "$game" ] || { echo "probe-files: no game at $build/src/emberlode" >&2; exit 2; }
src="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d /tmp/probe-files-XXXXXX)"
trap 'umount "$work"/mnt 2>/dev/null; rm -rf "$work"' EXIT

# Plays a little: $1 data folder, $2 seconds of game time; the output in $work/out.
play() {
  XDG_CACHE_HOME="$work/cache" timeout 60 "$game" --headless --autoplay --seed 1 --seconds "$2" --data-dir "$1" \
    >"$work/out" 2>&1
  echo $? >"$work/status"
}
status() { cat "$work/status"; }
errors() { grep -c -i -E "error|cannot|could not" "$work/out"; }

# ---- 1. links planted at the names the game writes
for name in SaveData.dat prefs.json.tmp analytics.jsonl emberlode.lock cache/emberlode/art-1/cards.art.tmp \
  cache/emberlode/sounds-synth-1/Card_Select.clip.tmp; do
  for kind in file dangling; do
    rm -rf "$work/data" "$work/cache" "$work/outside"
    mkdir -p "$work/data" "$work/cache"
    if [ "$kind" = file ]; then printf 'precious\n{"cut' >"$work/outside"; fi
    case "$name" in cache/*) at="$work/$name" ;; *) at="$work/data/$name" ;; esac
    mkdir -p "$(dirname "$at")"
    ln -s "$work/outside" "$at"
    play "$work/data" 300
    if [ "$kind" = file ]; then
      printf 'precious\n{"cut' | cmp -s - "$work/outside" && r="outside file untouched" ||
        r="outside file WRITTEN ($(stat -c %s "$work/outside") bytes)"
    else
      [ -e "$work/outside" ] && r="outside file CREATED ($(stat -c %s "$work/outside") bytes)" || r="nothing created outside"
    fi
    echo "link ($kind) at $name: $r, exit $(status)"
  done
done

# ---- 2. a lock that cannot be taken
saved() { [ -s "$work/data/SaveData.dat" ] && echo "saved" || echo "not saved"; }
rm -rf "$work/data" && mkdir -p "$work/data" && ln -s "$work/nowhere.lock" "$work/data/emberlode.lock"
play "$work/data" 20
echo "lock: dangling link: $(saved), exit $(status), lines naming the lock: $(grep -c 'lock' "$work/out")"
if [ "$(id -u)" = 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  rm -rf "$work/data" && mkdir -p "$work/data" && chmod 777 "$work/data" "$work" && : >"$work/data/emberlode.lock" &&
    chmod 000 "$work/data/emberlode.lock"
  XDG_CACHE_HOME="$work/nocache" timeout 60 setpriv --reuid=65534 --regid=65534 --clear-groups "$game" --headless \
    --autoplay --seed 1 --seconds 20 --data-dir "$work/data" >"$work/out" 2>&1
  echo $? >"$work/status"
  echo "lock: root's 0000 file, player nobody: $(saved), exit $(status), lines naming the lock: $(grep -c 'lock' "$work/out")"
else
  echo "lock: root's 0000 file, player nobody: skipped (needs root)"
fi

# ---- 3. what stands where a cache entry should be
entry() {  # $1 entry path under the cache, $2 how to plant
  rm -rf "$work/data" "$work/cache"
  mkdir -p "$work/data" "$(dirname "$work/cache/emberlode/$1")"
  local at="$work/cache/emberlode/$1"
  case "$2" in
    folder) mkdir -p "$at/inside" ;;
    fifo) mkfifo "$at" ;;
    huge) : >"$at" && truncate -s 20G "$at" ;;
  esac
  # Bounded memory, so that an entry read whole fails here, not on the machine.
  (ulimit -v 6000000; play "$work/data" 10)
  local s
  s="$(status)"
  [ "$s" = 124 ] && s="hung (stopped after 60 s)"
  echo "cache: $2 as $1: exit $s, $(grep -c -E 'damaged|bad_alloc' "$work/out") warning(s)$(grep -q bad_alloc "$work/out" && echo ', std::bad_alloc')"
}
entry art-1/cards.art folder
entry art-1/cards.art fifo
entry sounds-synth-1/Card_Select.clip fifo
entry art-1/cards.art huge

# ---- 4. folders the game cannot write, a full disk
if [ "$(id -u)" = 0 ] && mkdir -p "$work/mnt" && mount -t tmpfs -o size=4m tmpfs "$work/mnt" 2>/dev/null; then
  play "$work/mnt" 5
  mount -o remount,ro "$work/mnt"
  play "$work/mnt" 120
  echo "read-only folder: exit $(status), $(errors) error lines, 'could not be deleted': $(grep -c 'could not be deleted' "$work/out")"
  umount "$work/mnt"
  mount -t tmpfs -o size=160k tmpfs "$work/mnt"
  head -c 100k /dev/zero >"$work/mnt/filler"
  play "$work/mnt" 600
  echo "full disk (160 KiB): exit $(status), $(grep -c 'save file.*could not be written' "$work/out") save write errors, analytics stopped: $(grep -c 'Analytics reports stop' "$work/out")"
  umount "$work/mnt"
else
  echo "read-only folder: skipped (needs root and tmpfs)"
  echo "full disk: skipped (needs root and tmpfs)"
fi
for change in removed file; do
  rm -rf "$work/data" && mkdir -p "$work/data"
  XDG_CACHE_HOME="$work/cache" timeout 60 "$game" --headless --autoplay --seed 1 --seconds 1200 --data-dir "$work/data" \
    >"$work/out" 2>&1 &
  pid=$!
  sleep 2
  rm -rf "$work/data"
  [ "$change" = file ] && echo x >"$work/data"
  wait "$pid"
  echo $? >"$work/status"
  rm -rf "$work/data"
  [ "$change" = file ] && change="replaced by a file"
  echo "folder $change while playing: exit $(status), $(grep -c 'could not be written\|cannot be written' "$work/out") save error lines"
done

# ---- 5. data files and simulate
copy="$work/copy"
rm -rf "$copy" && mkdir -p "$copy/bin" && cp "$game" "$copy/bin/" && cp -rL "$src/data" "$copy/data"
python3 - "$copy/data/tutorial.json" <<'EOF'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["k" * (3 << 20)] = 1
json.dump(d, open(p, "w"))
EOF
rm -rf "$work/data" && mkdir -p "$work/data"
XDG_CACHE_HOME="$work/cache" timeout 60 "$copy/bin/emberlode" --headless --autoplay --seed 1 --seconds 20 --data-dir "$work/data" >"$work/out" 2>&1
echo "tutorial.json with a 3 MB unknown key: longest line $(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' "$work/out") bytes"
cp "$src/data/tutorial.json" "$copy/data/tutorial.json"
rm -f "$copy/data/skills.json" && ln -s skills.json "$copy/data/skills.json"
XDG_CACHE_HOME="$work/cache" timeout 60 "$copy/bin/emberlode" --headless --autoplay --seed 1 --seconds 20 --data-dir "$work/data" >"$work/out" 2>&1
echo "skills.json a link loop: $(grep -o 'data/skills.json: [a-z ]*' "$work/out" | head -1)"
if [ -x "$tools" ]; then
  "$tools" simulate --journeys 1 --seed 1 --game /bin/true --out "$work/sim" >"$work/out" 2>&1
  echo "simulate with a game that completes nothing: exit $?, $(grep -o '[0-9]* finished' "$work/out")"
fi
