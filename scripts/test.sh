#!/usr/bin/env bash
# All tests, built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer,
# then the fuzz targets briefly.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=ON -DQOR_WERROR=ON >/dev/null
cmake --build "$root/build/asan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$root/build/asan" --output-on-failure -j "$(nproc)"
# Every reader and the model under libFuzzer, a few seconds each on their
# seed corpora: a regression that a seed or a short run reaches fails here.
"$root/fuzz/run.sh" 5
