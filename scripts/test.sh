#!/usr/bin/env bash
# Sets up the machine, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them all; the threaded tests also run
# under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
bash "$root/scripts/check-includes.sh"
bash "$root/scripts/check-include-loops.sh"
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
# Line tables are all a sanitizer report needs; full debug info made the
# sanitized test programs 300 MB each.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRO_SANITIZE=ON -DTAVRO_TESTS=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$build" -j "$jobs"
# The threaded tests once more under ThreadSanitizer: a small build of its
# own (the platform library, the preview server and that one program).
tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRO_TSAN=ON -DTAVRO_TESTS=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$tsan" -j "$jobs" --target tests_threads
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir "$tsan" --output-on-failure --timeout 900
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# A test that hangs fails on its own instead of holding the run past CI's
# limit; the longest, the journeys, take about four minutes on two cores.
ctest --output-on-failure --timeout 900 -j "$jobs" "$@"
