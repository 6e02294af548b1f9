#!/usr/bin/env bash
# The main job: install what is missing, build, and show the built-in sample
# graph: in a window where there is a display and no arguments are given,
# otherwise drawn to an image (the arguments are render's options).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_WERROR=ON \
    -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release"
if [[ $# -eq 0 && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
    echo "A display is there: opening the built-in sample graph in a window (close it to finish)"
    status=0
    "$root/build/release/apps/lumgraph/lumgraph" view @sample --active "Pump 12" --depth 2 || status=$?
    # 2 is the viewer's "no display to open a window on": the image instead.
    if [[ $status -ne 2 ]]; then exit "$status"; fi
    echo "The window could not open; drawing the sample to an image instead"
fi
picture="$root/build/lumgraph-sample.png"
"$root/build/release/apps/lumgraph/lumgraph" render @sample --active "Pump 12" --depth 2 -o "$picture" "$@"
echo "The built-in sample graph is drawn in $picture"
