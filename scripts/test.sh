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
# A container may show more processors than its CPU quota lets it use; as
# many compilers or tests as processors shown would only queue and swap.
jobs=$(nproc)
quota=""
if [[ -r /sys/fs/cgroup/cpu.max ]]; then
  read -r quota period < /sys/fs/cgroup/cpu.max
elif [[ -r /sys/fs/cgroup/cpu/cpu.cfs_quota_us ]]; then
  quota=$(cat /sys/fs/cgroup/cpu/cpu.cfs_quota_us)
  period=$(cat /sys/fs/cgroup/cpu/cpu.cfs_period_us)
fi
if [[ "$quota" =~ ^[0-9]+$ ]] && (( quota > 0 )); then
  allowed=$(( (quota + period - 1) / period ))
  (( allowed < jobs )) && jobs=$allowed
fi
# A sanitized test program takes about 2 GB to link.
links=$(( $(awk '/MemAvailable/ {print int($2 / 2097152)}' /proc/meminfo) ))
(( links < 1 )) && links=1
(( links > jobs )) && links=$jobs
# Line tables are all a sanitizer report needs; full debug info made the
# sanitized test programs 300 MB each.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRO_SANITIZE=ON -DTAVRO_TESTS=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_JOB_POOLS="link=$links" -DCMAKE_JOB_POOL_LINK=link >/dev/null
cmake --build "$build" -j "$jobs"
# The threaded tests once more under ThreadSanitizer: a small build of its
# own (the platform library, the preview server and that one program).
tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRO_TSAN=ON -DTAVRO_TESTS=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_JOB_POOLS="link=$links" -DCMAKE_JOB_POOL_LINK=link >/dev/null
cmake --build "$tsan" -j "$jobs" --target tests_threads
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir "$tsan" --output-on-failure --timeout 600
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# Two of ctest's jobs a processor: a suite that keeps a processor busy
# counts as two, one that mostly waits as one (tests/CMakeLists.txt), so
# waiting suites run beside the busy ones; journeys, each holding one of
# the desktops listed here, no more than one a processor. A test that hangs
# fails on its own instead of holding the run past CI's limit; the longest,
# the journeys, take about four minutes on two cores.
cat > "$build/ctest-resources.json" <<EOF
{"version": {"major": 1, "minor": 0}, "local": [{"desktops": [{"id": "0", "slots": $jobs}]}]}
EOF
ctest --output-on-failure --timeout 600 -j "$(( 2 * jobs ))" --resource-spec-file "$build/ctest-resources.json" "$@"
