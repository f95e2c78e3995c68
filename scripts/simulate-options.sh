# Sourced by the scripts that run simulate parts in another folder (GNU
# parallel, Slurm): the files that --game and --set name become absolute paths.
absolute_files() {
  local prev="" a
  for a in "$@"; do
    if [[ ( "$prev" == --game || "$prev" == --set ) && "$a" != /* && -e "$a" ]]; then
      a="$(cd "$(dirname "$a")" && pwd)/$(basename "$a")"
    fi
    printf '%s\n' "$a"
    prev="$a"
  done
}
