#!/usr/bin/env bash
# The main job: install what is missing, build, and draw the built-in sample graph.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release"
picture="$root/build/lumgraph-sample.png"
"$root/build/release/apps/lumgraph/lumgraph" render @sample --active "Pump 12" --depth 2 -o "$picture" "$@"
echo "The built-in sample graph is drawn in $picture"
