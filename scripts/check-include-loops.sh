#!/usr/bin/env bash
# Fails when the includes between the top-level source folders form a loop:
# each folder's includes of other folders are edges, and tsort finds any
# cycle among them. Prints the folders of each loop with one include that
# closes it. Usage: check-include-loops.sh [tree], the repository by default.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

edges=$(mktemp)
loops=$(mktemp)
trap 'rm -f "$edges" "$loops"' EXIT

# "from to" for each include of a file in one top-level folder naming
# another; tests and benchmarks sit above everything and are left out.
grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+/' --include='*.h' --include='*.cpp' \
    --exclude-dir=tests --exclude-dir=bench --exclude-dir=build . 2>/dev/null |
  sed -E 's#^\./([^/:]+)/.*"([^"/]+)/$#\1 \2#' |
  awk 'NF == 2 && $1 != $2' | sort -u >"$edges" || true

if ! tsort "$edges" >/dev/null 2>"$loops"; then
  echo "the includes between folders form a loop:" >&2
  sed -n 's/^tsort: \([^:]*\)$/  \1/p' "$loops" >&2
  exit 1
fi
