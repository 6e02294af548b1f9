#!/usr/bin/env bash
# Times the viewer's window on a neighbourhood of 2,000 nodes, as a user
# meets it: under its own X server (Xvfb) with GTK's Cairo renderer, driven
# with xdotool, timed from the window's trace (apps/lumgraph/gtk/ViewTrace.h).
#
#   bench/view/measure_window.sh [--runs N] [--lumgraph PATH]
#
# The graph: a hub h with 1,000 sources (i0 ...) and 1,000 targets (o0 ...);
# the viewer starts on o0 with every neighbour shown (--limit 0). Gestures,
# one function each (add one as measure_GESTURE and list it in GESTURES):
#
#   click  a click on h, whose neighbourhood of 2,001 nodes is laid out and
#          glided to: from the click to the first frame (the layout) and to
#          the settled picture (the last frame of the glide, whose seven
#          steps of 60 ms are the library's), and the largest paint (the
#          view's drawing) and render (the window's whole frame: drawing
#          and GTK's rendering) of its frames, and the largest render of
#          the glide's frames (those after the first, which lays out)
#   pan    a wheel step sideways (the wheel's horizontal buttons) over h's
#          drawing, the viewer started on h: from the step to the redraw,
#          and that frame's paint and render
#   zoom   a Ctrl+wheel step over h (in, in, out, out), the viewer started
#          on h: from the zoom (its "zoom" line) to the redraw, and that
#          frame's paint and render
#
# Figures are milliseconds: the median and the largest over the runs, each
# run a fresh viewer. Goals: settled within 300, every frame within 16, a
# pan's and a zoom's redraw within 16.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
lumgraph=${LUMGRAPH:-$here/../../build/release/apps/lumgraph/lumgraph}
runs=5
while [[ $# -gt 0 ]]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --lumgraph) lumgraph=$2; shift 2 ;;
        *) echo "measure_window.sh: unknown argument '$1' (--runs N, --lumgraph PATH)" >&2; exit 2 ;;
    esac
done
if [[ ! -x $lumgraph ]]; then
    echo "measure_window.sh: no lumgraph at '$lumgraph' (build/release, or --lumgraph)" >&2
    exit 2
fi
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "measure_window.sh: '$tool' is needed" >&2; exit 2; }
done

GESTURES=(click pan zoom)
work=$(mktemp -d)
xvfb_pid=
viewer_pid=
cleanup() {
    [[ -n $viewer_pid ]] && kill "$viewer_pid" 2>/dev/null && wait "$viewer_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [[ -n ${KEEP_WORK:-} ]] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# ---- the graph ----
graph=$work/hub.gv
{
    echo "digraph hub {"
    for ((i = 0; i < 1000; ++i)); do echo "  i$i -> h;"; done
    for ((i = 0; i < 1000; ++i)); do echo "  h -> o$i;"; done
    echo "}"
} >"$graph"

# ---- the X server: the first free display from :90 ----
for ((n = 90; n < 190; ++n)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    export DISPLAY=:$n
    Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    break
done
[[ -n $xvfb_pid ]] || { echo "measure_window.sh: no free X display" >&2; exit 1; }
for ((i = 0; i < 100; ++i)); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "measure_window.sh: Xvfb ended at once" >&2; exit 1; }
    sleep 0.1
done

# ---- the trace ----
trace=
# Lines of the trace from line $1 on.
since() { tail -n +"$1" "$trace"; }
lines() { wc -l <"$trace"; }
# Waits until the trace has a line starting with $1 after line $2.
wait_for() {
    for ((i = 0; i < 600; ++i)); do
        awk -v from="$2" -v prefix="$1" 'NR >= from && index($0, prefix) == 1 { found = 1; exit } END { exit !found }' \
            "$trace" && return 0
        sleep 0.05
    done
    echo "measure_window.sh: no '$1' in the trace" >&2
    return 1
}
# Waits until the window has not painted for a second: a glide has ended.
wait_quiet() {
    local painted quiet=0 now
    painted=$(grep -c '^frame ' "$trace" || true)
    for ((i = 0; i < 240 && quiet < 4; ++i)); do
        sleep 0.25
        now=$(grep -c '^frame ' "$trace" || true)
        if [[ $now == "$painted" ]]; then quiet=$((quiet + 1)); else quiet=0; fi
        painted=$now
    done
}
# Moves the pointer to the middle of node $1's box as the window shows it.
point_at() {
    local where
    where=$(python3 - "$trace" "$1" <<'PY'
import sys
lines = open(sys.argv[1]).read().splitlines()
area = [l.split() for l in lines if l.startswith("area ")][-1]
frame = [l.split() for l in lines if l.startswith("frame ")][-1]
box = [l.split("\t")[1].split() for l in lines if l.startswith("node " + sys.argv[2] + "\t")][-1]
x = float(area[1]) + (float(box[0]) + float(box[2])) / 2 - float(frame[2])
y = float(area[2]) + (float(box[1]) + float(box[3])) / 2 - float(frame[3])
print(int(x), int(y))
PY
)
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $where
}

# Starts a viewer (run $1) on the object $2 and waits for its first picture.
start_viewer() {
    trace=$work/run$1.trace
    GSK_RENDERER=cairo NO_AT_BRIDGE=1 GTK_A11Y=none "$lumgraph" view --limit 0 --active "$2" --size 1100x800 \
        --trace "$trace" "$graph" >"$work/run$1.log" 2>&1 &
    viewer_pid=$!
    for ((i = 0; i < 200; ++i)); do [[ -s $trace ]] && break; sleep 0.05; done
    wait_for "frame " 1
    wait_quiet
    window=$(xdotool search --sync --onlyvisible --pid "$viewer_pid" | head -1)
}

stop_viewer() {
    kill "$viewer_pid" && wait "$viewer_pid" 2>/dev/null || true
    viewer_pid=
}

# Each measure_ function starts its viewer and leaves its figures in
# $work/GESTURE.figures, one line per sample: "NAME VALUE ..." pairs.
measure_click() {
    start_viewer "$1-click" o0
    local from
    point_at h
    from=$(($(lines) + 1))
    xdotool click 1
    wait_for "active h" "$from"
    wait_quiet
    since "$from" | python3 -c '
import sys
lines = sys.stdin.read().splitlines()
at = next(i for i, l in enumerate(lines) if l.startswith("input ") and l.split()[2] == "click")
click = int(lines[at].split()[1])
# The press may repaint (a highlight) before the click is traced: the
# frames counted are those after it.
lines = lines[at:]
frames = [int(l.split()[1]) for l in lines if l.startswith("frame ")]
paints = [float(l.split()[1]) for l in lines if l.startswith("paint ")]
renders = [float(l.split()[1]) for l in lines if l.startswith("render ")]
# Each frame'"'"'s render is the first render line after its frame line.
starts = [i for i, l in enumerate(lines) if l.startswith("frame ")]
framed = [float(next(l for l in lines[i:] if l.startswith("render ")).split()[1]) for i in starts[1:]]
print("first", frames[0] - click, "settled", frames[-1] - click, "frames", len(frames), "paint_max", max(paints),
      "render_max", max(renders), "glide_render_max", max(framed))
' >>"$work/click.figures"
}

# Reads a gesture's lines of the trace: from the first line that starts with
# $1 (its second field a time on the frames' clock) to the next frame, and
# that frame's paint and render.
redraw_figures() {
    python3 -c '
import sys
lines = sys.stdin.read().splitlines()
start = next(i for i, l in enumerate(lines) if l.startswith(sys.argv[1]))
frame = next(i for i, l in enumerate(lines) if i > start and l.startswith("frame "))
paint = float(next(l for l in lines[frame:] if l.startswith("paint ")).split()[1])
renders = [float(l.split()[1]) for l in lines[frame:] if l.startswith("render ")]
print("redraw", int(lines[frame].split()[1]) - int(lines[start].split()[1]), "paint", paint,
      "render", max(renders) if renders else float("nan"))
' "$1"
}

measure_pan() {
    local from
    start_viewer "$1-pan" h
    point_at h
    for step in 1 2 3; do
        from=$(($(lines) + 1))
        xdotool click 7
        wait_for "frame " "$from"
        wait_quiet
        since "$from" | redraw_figures "input " >>"$work/pan.figures"
    done
}

measure_zoom() {
    local from
    start_viewer "$1-zoom" h
    point_at h
    for button in 4 4 5 5; do
        from=$(($(lines) + 1))
        xdotool keydown ctrl click "$button" keyup ctrl
        wait_for "zoom " "$from"
        wait_quiet
        since "$from" | redraw_figures "zoom " >>"$work/zoom.figures"
    done
}

for ((run = 1; run <= runs; ++run)); do
    for gesture in "${GESTURES[@]}"; do
        "measure_$gesture" "$run"
        stop_viewer
    done
done

for gesture in "${GESTURES[@]}"; do
    python3 - "$gesture" "$work/$gesture.figures" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[2]) if l.strip()]
names = rows[0][0::2]
print(sys.argv[1] + ":")
for k, name in enumerate(names):
    values = [float(r[2 * k + 1]) for r in rows]
    print("  %-11s median %8.2f  max %8.2f  (%d samples)" % (name, statistics.median(values), max(values), len(values)))
PY
done
