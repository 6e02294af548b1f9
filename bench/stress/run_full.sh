#!/bin/sh
# Runs the stress tests at their full sizes and prints each one's peak
# memory (maximum resident set size, from GNU time).
#
#   bench/stress/run_full.sh [build-dir]
#
# The build directory (default build-release) must hold a built
# stress_tests, from a Release or a sanitizer build.
set -eu
build=${1:-build-release}
binary="$build/tests/stress/stress_tests"
if [ ! -x "$binary" ]; then
    echo "run_full.sh: no $binary; build the stress_tests target first" >&2
    exit 2
fi
if [ ! -x /usr/bin/time ]; then
    echo "run_full.sh: /usr/bin/time (GNU time) is needed for the memory figures" >&2
    exit 2
fi
status=0
for test in $("$binary" --gtest_list_tests | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }'); do
    log=$(mktemp)
    if QOR_STRESS_SCALE=1 /usr/bin/time -v "$binary" --gtest_filter="$test" >"$log" 2>&1; then
        result=passed
    else
        result=FAILED
        status=1
    fi
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$log")
    wall=$(sed -n 's/.*Elapsed (wall clock) time.*): *//p' "$log")
    printf '%-80s %s  peak %s MB  wall %s\n' "$test" "$result" "$((peak / 1024))" "$wall"
    [ "$result" = passed ] || grep -v '^DoLayout' "$log" | grep -B2 -A10 Failure | head -40
    rm -f "$log"
done
exit $status
