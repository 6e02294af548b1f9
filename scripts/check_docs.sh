#!/usr/bin/env bash
# Builds the reference (docs/Doxyfile) into OUTPUT_DIR, build/docs by default,
# and fails on the first doxygen warning: an undocumented public member or a
# broken doc comment in an installed header is a fault like a failing test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/docs}"
mkdir -p "$out"
cd "$root"
# FAIL_ON_WARNINGS lists every warning, then exits non-zero.
{
    cat docs/Doxyfile
    echo "OUTPUT_DIRECTORY = \"$out\""
    echo "WARN_AS_ERROR = FAIL_ON_WARNINGS"
} | doxygen -
