#!/usr/bin/env bash
# Sets up the machine, builds the designer optimised, puts it into the
# desktop's application menu and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRO_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target tavrosoft faultpost
bash "$root/scripts/install-desktop-entry.sh" "$root/build/release"
exec "$root/build/release/tavrosoft" "$@"
