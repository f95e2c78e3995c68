#!/usr/bin/env bash
# Runs every command block of README.md, so the README cannot go stale.
#
# Usage: tests/readme/readme_test.sh BUILD_DIR [README]
#
# The blocks run in order, in a scratch folder that is a fresh clone (a copy
# of the files git knows; build-play and build-test are links to BUILD_DIR),
# so a later block may use what an earlier one made. A command block is a fenced
# block marked sh or bash. Before running a block this script:
#   - caps every `--seconds N` at 20;
#   - puts /tmp/emberlode-* folders in its own scratch folder;
#   - turns `cmake --build DIR ...` into a dry run (`-- -n`): the target must
#     exist, nothing is built;
# and an HTML comment on the line before a block may say:
#   <!-- readme-test: skip WHY -->          not run: checked to parse, and every
#                                           script it names must exist
#   <!-- readme-test: needs PROG... -->     run only when the programs are there
#   <!-- readme-test: "FROM" -> "TO" -->    replace FROM by TO in that block
# Afterwards it fails when a command used the default data folder (the reader's
# real save) or left something in the clone that .gitignore does not cover.
set -uo pipefail
build="$(cd "${1:?usage: readme_test.sh BUILD_DIR [README]}" && pwd)"
src="$(cd "$(dirname "$0")/../.." && pwd)"
readme="${2:-$src/README.md}"
short_seconds=20

work="$(mktemp -d "${TMPDIR:-/tmp}/emberlode-readme-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
clone="$work/clone"
mkdir -p "$clone" "$work/tmp" "$work/blocks"
# A copy, never links: some scripts damage files of their own copy of data/.
if git -C "$src" rev-parse >/dev/null 2>&1; then
  have_git=1
  (cd "$src" && git ls-files --cached --others --exclude-standard -z | sort -zu |
     xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
     xargs -0 cp --parents -t "$clone")
else
  have_git=0
  for entry in "$src"/* "$src"/.[!.]*; do
    case "$(basename "$entry")" in .git | build-* | build) continue ;; esac
    [ -e "$entry" ] && cp -r "$entry" "$clone/"
  done
fi
ln -s "$build" "$clone/build-play"
ln -s "$build" "$clone/build-test"
listing() { (cd "$clone" && find . -path ./build-play -prune -o -path ./build-test -prune -o -print | sed 's|^\./||' | sort); }
listing >"$work/files.before"

# The reader's real save: every command must name its own --data-dir.
export EMBERLODE_DATA_DIR="$work/default-data-folder"

# Splits the README into blocks: blocks/N.sh, blocks/N.line, blocks/N.marks.
awk -v dir="$work/blocks" '
  function flush_marks() { marks = "" }
  /^<!-- readme-test:/ && !inblock {
    m = $0; sub(/^<!-- readme-test: */, "", m); sub(/ *-->.*$/, "", m)
    marks = marks m "\n"; next
  }
  /^```/ && !inblock {
    lang = substr($0, 4); gsub(/ /, "", lang)
    inblock = 1; n++; start = NR
    run = (lang == "sh" || lang == "bash")
    if (run) { printf "%s", marks > (dir "/" n ".marks"); print start > (dir "/" n ".line");
               printf "" > (dir "/" n ".sh") }
    flush_marks(); next
  }
  /^```/ && inblock { inblock = 0; next }
  inblock && run { print > (dir "/" n ".sh"); next }
  !inblock && NF > 0 { flush_marks() }
' "$readme"

failures=0
ran=0
skipped=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for n in $(ls "$work/blocks" | sed -n 's/\.sh$//p' | sort -n); do
  script="$work/blocks/$n.sh"
  line="$(cat "$work/blocks/$n.line")"
  what="$(basename "$readme"):$line"
  skip_why=""
  needs=()
  cp "$script" "$work/run.sh"
  while IFS= read -r mark; do
    [ -n "$mark" ] || continue
    case "$mark" in
      skip*) skip_why="${mark#skip}"; skip_why="${skip_why# }" ;;
      needs*) read -r -a needs <<<"${mark#needs}" ;;
      \"*) # "FROM" -> "TO"
        from="$(sed -E 's/^"(.*)" -> "(.*)"$/\1/' <<<"$mark")"
        to="$(sed -E 's/^"(.*)" -> "(.*)"$/\2/' <<<"$mark")"
        if [ "$from" = "$mark" ] || ! grep -qF -- "$from" "$work/run.sh"; then
          fail "$what: the mark '$mark' matches nothing in its block"; continue
        fi
        FROM="$from" TO="$to" perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$work/run.sh" ;;
      *) fail "$what: unknown mark '$mark'" ;;
    esac
  done <"$work/blocks/$n.marks"

  if ! bash -n "$work/run.sh" 2>"$work/parse.err"; then
    fail "$what: the block does not parse: $(head -3 "$work/parse.err")"
    continue
  fi
  # Every script a block names is in the clone.
  for path in $(grep -oE '(^|[ ;&|(])(\./)?(scripts|web|\.ci|tests)/[A-Za-z0-9_./-]+' "$work/run.sh" | sed -E 's/^[ ;&|(]//'); do
    [ -e "$src/${path#./}" ] || fail "$what: names $path, which is not in the clone"
  done
  if [ -n "$skip_why" ]; then
    echo "skipped $what: $skip_why"
    skipped=$((skipped + 1))
    continue
  fi
  missing=""
  for prog in "${needs[@]}"; do command -v "$prog" >/dev/null 2>&1 || missing="$missing $prog"; done
  if [ -n "$missing" ]; then
    echo "skipped $what: needs$missing"
    skipped=$((skipped + 1))
    continue
  fi
  if grep -qE '^[[:space:]]*cmake[[:space:]]+(-S|-B)' "$work/run.sh"; then
    fail "$what: configures a build; mark it <!-- readme-test: skip WHY -->"
    continue
  fi
  # Short runs, scratch folders, and builds that only check their target.
  perl -pi -e '
    s/--seconds(\s+)(\d+)/"--seconds$1" . ($2 > '"$short_seconds"' ? '"$short_seconds"' : $2)/ge;
    s{/tmp/emberlode-}{'"$work"'/tmp/emberlode-}g;
    s/^(\s*cmake\s+--build\s.*?)\s*$/$1 -- -n >\/dev\/null\n/;
  ' "$work/run.sh"
  started=$SECONDS
  (cd "$clone" && timeout 300 bash -e -o pipefail "$work/run.sh") >"$work/out" 2>&1
  status=$?
  ran=$((ran + 1))
  if [ $status -ne 0 ]; then
    fail "$what: exit status $status; the block as run:"
    sed 's/^/    /' "$work/run.sh"
    echo "  its last lines:"
    tail -25 "$work/out" | sed 's/^/    /'
  else
    echo "ran $what in $((SECONDS - started)) s"
  fi
done

[ $ran -gt 0 ] || fail "no command block ran (is $readme a README with \`\`\`sh blocks?)"
[ -e "$EMBERLODE_DATA_DIR" ] && fail "a command used the default data folder (the reader's real save); give it --data-dir"
listing >"$work/files.after"
if [ $have_git = 1 ]; then
  # What the commands made, each folder once at its top, must be ignored.
  comm -13 "$work/files.before" "$work/files.after" | grep -v '^build-play$\|^build-test$' |
    while IFS= read -r f; do [ -d "$clone/$f" ] && echo "$f/" || echo "$f"; done |
    awk '{ for (p in top) if (index($0, p) == 1) next; if ($0 ~ /\/$/) top[$0] = 1; print }' >"$work/made"
  while IFS= read -r f; do
    git -C "$src" check-ignore -q --no-index "$f" || fail "a command made $f in the clone, and .gitignore does not cover it"
  done <"$work/made"
fi
if [ -f "$clone/docs/screenshot.png" ] && ! cmp -s "$clone/docs/screenshot.png" "$src/docs/screenshot.png"; then
  echo "note: docs/screenshot.png differs from what scripts/make-screenshot.sh makes today"
fi
echo "readme-test: $ran blocks ran, $skipped skipped, $failures failures"
[ $failures -eq 0 ]
