#!/usr/bin/env bash
# Sets up the machine, builds the designer optimised and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRO_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target tavrosoft faultpost
exec "$root/build/release/tavrosoft" "$@"
