#!/usr/bin/env bash
# Prints the house figures of the code: public fields of the component
# classes, reset registrations, the longest functions in src/ and, with
# --warnings, the compiler warnings of a clean build.
# Usage: scripts/code-counts.sh [--top N] [--warnings [BUILD_TYPE]]
#   --warnings builds from nothing in a scratch build-code-counts.* folder (default Release; -j3,
#   or $JOBS) and counts the distinct warnings (file:line:column and text);
#   the first ones are listed.
set -euo pipefail
cd "$(dirname "$0")/.."
top=10
warnings=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --top) top="$2"; shift 2 ;;
    --warnings)
      warnings=Release
      if [[ $# -gt 1 && "$2" != --* ]]; then warnings="$2"; shift; fi
      shift ;;
    *) echo "usage: $0 [--top N] [--warnings [BUILD_TYPE]]" >&2; exit 2 ;;
  esac
done

echo "Figures of $(git rev-parse --short HEAD 2>/dev/null || echo 'this tree')$(git diff --quiet 2>/dev/null || echo ' (with uncommitted changes)')"
python3 scripts/code_counts.py "$top"

if [[ -n "$warnings" ]]; then
  echo
  echo "== Compiler warnings of a clean $warnings build (everything CMake builds by default: game, tools,"
  echo "   tests, benchmarks; $(c++ --version | head -1); distinct file:line:column: text)"
  # Inside the tree, where a shared compiler cache finds what it has seen.
  build="$(mktemp -d "$PWD/build-code-counts.XXXXXX")"
  trap 'rm -rf "$build"' EXIT
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$warnings" "${launcher[@]}" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
  cmake --build "$build" -j"${JOBS:-3}" >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }
  grep -E '^[^ ].*:[0-9]+:[0-9]+: warning:' "$build/build.log" | sed "s|^$PWD/||" | sort -u >"$build/warnings.txt" || true
  echo "  $(wc -l <"$build/warnings.txt") warnings"
  sed -E 's/.*\[(-W[^]]*)\]$/\1/;t;s/.*/(no flag)/' "$build/warnings.txt" | sort | uniq -c | sort -rn | sed 's/^/  /'
  head -20 "$build/warnings.txt" | cut -c1-200 | sed 's/^/    /'
fi
