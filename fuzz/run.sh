#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 5)
# on a working copy of its seed corpus in build/fuzz/corpus-TARGET, which
# longer runs keep growing. Stops at the first target that finds a fault and
# shows what it found.
#
# Usage: fuzz/run.sh [SECONDS] [TARGET ...]   TARGET: dot json dpkg_status journal model
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-5}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(dot json dpkg_status journal model)

CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_FUZZ=ON \
    -DQOR_WERROR=ON \
    -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/fuzz" --target fuzzers

passed=0
for target in "${targets[@]}"; do
    work="$root/build/fuzz/corpus-$target"
    mkdir -p "$work"
    cp -n "$root/fuzz/corpus/$target/"* "$work/"
    log="$root/build/fuzz/fuzz_$target.log"
    if ! (cd "$root/build/fuzz" && "./fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "$work") \
        >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$target found a fault; the input is in $root/build/fuzz (crash-*, leak-*), the log in $log"
        echo "fuzz: $passed passed, 1 failed"
        exit 1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || echo "?")
    echo "fuzz_$target: $runs runs in ${seconds} s, coverage $coverage, no fault"
    passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
