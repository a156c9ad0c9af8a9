#!/usr/bin/env bash
# Installs every Debian package listed in scripts/packages.txt that is not
# installed yet (a package marked "cmd:<name>" counts as present when that
# command is), then the npm checkers of tests/package.json when its lock
# file changed; quiet when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
while read -r pkg rest; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  command=$(sed -n 's/.*cmd:\([^ ]*\).*/\1/p' <<<"$rest")
  [[ -n "$command" ]] && command -v "$command" >/dev/null 2>&1 && continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < "$here/packages.txt"
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The checkers' own install scripts are not run: Java comes from Debian.
tests="$here/../tests"
if [[ ! "$tests/node_modules/.package-lock.json" -nt "$tests/package-lock.json" ]]; then
  (cd "$tests" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
fi
