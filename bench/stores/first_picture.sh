#!/usr/bin/env bash
# Time to the first picture and the largest resident size of `lumgraph
# render` and `lumgraph view` on a graph, as a user starts them:
#
#   bench/stores/first_picture.sh [--lumgraph PATH] GRAPH ACTIVE [DEPTH ...]
#
# GRAPH is anything the tool reads (a store, a DOT file, @debian-archive).
# render: the whole run (read, lay out, write an SVG), GNU time's elapsed
# time and %M. view: from the start to the window's first frame (its trace's
# first "frame" line), and VmHWM a second later, under an X server of its own
# (Xvfb) with GTK's renderer as GSK_RENDERER says (GTK's default when unset;
# `cairo` for its Cairo renderer).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
lumgraph=$here/../../build/release/apps/lumgraph/lumgraph
if [[ ${1:-} == --lumgraph ]]; then
    lumgraph=$2
    shift 2
fi
if [[ $# -lt 2 ]]; then
    echo "usage: first_picture.sh [--lumgraph PATH] GRAPH ACTIVE [DEPTH ...]" >&2
    exit 2
fi
graph=$1
active=$2
shift 2
depths=("$@")
[[ ${#depths[@]} -gt 0 ]] || depths=(1 2)
for tool in Xvfb /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "first_picture.sh: '$tool' is needed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; ++i)); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

for depth in "${depths[@]}"; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$lumgraph" render "$graph" --active "$active" --depth "$depth" \
        -o "$work/picture.svg" >/dev/null
    read -r seconds kilobytes <"$work/time"
    printf "render  depth %s: %8.0f ms  %7d KB\n" "$depth" "$(awk -v s="$seconds" 'BEGIN { print s * 1000 }')" \
        "$kilobytes"

    trace=$work/view.trace
    rm -f "$trace"
    start=$(date +%s%N)
    NO_AT_BRIDGE=1 "$lumgraph" view "$graph" --active "$active" --depth "$depth" --trace "$trace" \
        >/dev/null 2>&1 &
    viewer=$!
    for ((i = 0; i < 60000; ++i)); do
        grep -q '^frame ' "$trace" 2>/dev/null && break
        kill -0 "$viewer" 2>/dev/null || { echo "first_picture.sh: the viewer ended" >&2; exit 1; }
        sleep 0.005
    done
    shown=$(date +%s%N)
    sleep 1
    peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$viewer/status")
    kill "$viewer" && wait "$viewer" 2>/dev/null || true
    printf "view    depth %s: %8d ms  %7d KB  (%s)\n" "$depth" $(((shown - start) / 1000000)) "$peak" \
        "$(grep -m1 '^renderer ' "$trace" | cut -d' ' -f2)"
done
