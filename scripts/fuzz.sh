#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on its corpus for a while.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET_NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
seconds=${1:-60}
shift || true
bash "$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTAVRO_SANITIZE=ON -DTAVRO_FUZZ=ON -DTAVRO_TESTS=ON >/dev/null
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in "$root"/tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" --target "${targets[@]/#/fuzz_}"
for name in "${targets[@]}"; do
  work=$(mktemp -d)
  echo "== $name ($seconds s)"
  "$build/tests/fuzz_$name" -max_total_time="$seconds" -max_len=65536 "$work" "$root/tests/fuzz/corpus/$name"
  rm -rf "$work"
done
