#!/usr/bin/env bash
# Checks names against docs/architecture.md "Names" with clang-tidy's
# readability-identifier-naming (the rules and the names the game keeps are
# in .clang-tidy).
# Usage: scripts/check-names.sh [--all] [BUILD]
#   default: only the lines changed since the branch left main ($NAMES_BASE
#            to compare with another commit); fails on a breach there.
#   --all:   every source file (-j3, or $JOBS); lists every breach and fails
#            when there is one.
# BUILD is a configured build folder with compile_commands.json (default
# build-test; configured when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [[ "${1:-}" == "--all" ]]; then all=1; shift; fi
build="${1:-build-test}"
jobs="${JOBS:-3}"
tidy="$(command -v clang-tidy || true)"
[[ -n "$tidy" ]] || { echo "clang-tidy is missing: bash scripts/install-deps.sh --ci" >&2; exit 2; }
if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Generated sources (embedded data) stay out; headers are checked through
# the sources that include them.
ours='(src|tests|bench|fuzz|web)/.*\.(cpp|h)$'
report="$(mktemp)"
trap 'rm -f "$report"' EXIT

if [[ $all -eq 1 ]]; then
  mapfile -t files < <(git ls-files '*.cpp' | grep -E "^$ours")
  printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -n 8 "$tidy" -p "$build" --quiet --use-color=false 2>/dev/null >>"$report" || true
else
  base="${NAMES_BASE:-main}"
  if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then base="HEAD~1"; fi
  if ! base="$(git merge-base "$base" HEAD 2>/dev/null)"; then
    echo "Names: no commit to compare with (a shallow clone?); run with --all"
    exit 0
  fi
  echo "Names on the lines changed since $(git rev-parse --short "$base")"
  git diff -U0 "$base" -- src tests bench fuzz web |
    clang-tidy-diff -p1 -path "$build" -j "$jobs" -quiet -regex "$ours" 2>/dev/null >>"$report" || true
fi

grep -E '^[^ ].*:[0-9]+:[0-9]+: warning: .*\[readability-identifier-naming\]' "$report" | sed "s|^$PWD/||" | sort -u >"$report.u" || true
count=$(wc -l <"$report.u")
if [[ $count -eq 0 ]]; then
  echo "Names: no breach"
  rm -f "$report.u"
  exit 0
fi
cat "$report.u"
echo "Names: $count breach(es) (docs/architecture.md \"Names\"; a name the game must keep goes into .clang-tidy with its reason)"
rm -f "$report.u"
exit 1
