#!/bin/bash
# Side by side with Graphviz dot: the layered layout of `lumgraph layout` and
# `dot -Tplain` on the directed examples of graphviz-doc (with the boxes dot
# computes for them) and on random DAGs of 100, 1,000 and 5,000 nodes, then
# crossings, link-through-box hits, overlaps and time, with ratios to dot.
#
# Usage: compare_layered.sh [LUMGRAPH] [WORKDIR]
#   LUMGRAPH  the lumgraph binary (default: $LUMGRAPH, else lumgraph on PATH)
#   WORKDIR   where the graphs and plain files go (default: a fresh temp dir)
# Gaps as in the reference table: node gap 18 pt, layer gap 36 pt.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
lumgraph="${1:-${LUMGRAPH:-$(command -v lumgraph || true)}}"
work="${2:-$(mktemp -d)}"
examples=/usr/share/doc/graphviz/examples/graphs/directed
[ -x "$lumgraph" ] || { echo "no lumgraph binary: pass its path" >&2; exit 2; }
if ! command -v dot >/dev/null || [ ! -d "$examples" ]; then
    apt-get install -y graphviz graphviz-doc >/dev/null
fi
mkdir -p "$work"
manifest="$work/manifest.tsv"
: > "$manifest"

# Each tool's time on a graph is the best of up to $RUNS runs (default 3),
# fewer once its runs add up to 10 s: single runs of a short process vary by
# half on a shared machine, and the layouts are deterministic, so every run
# writes the same file.
runs="${RUNS:-3}"

# best_time OUT CMD...: the best wall time of CMD in seconds, its standard
# output in OUT; fails when a run fails. $EPOCHREALTIME needs no process.
best_time() {
    local out="$1" best="" spent=0 i t0 t1 d
    shift
    for ((i = 0; i < runs; i++)); do
        t0=$EPOCHREALTIME
        "$@" > "$out" || return 1
        t1=$EPOCHREALTIME
        d=$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b - a}')
        best=$(awk -v d="$d" -v b="$best" 'BEGIN{print (b == "" || d < b) ? d : b}')
        spent=$(awk -v d="$d" -v s="$spent" 'BEGIN{print s + d}')
        awk -v s="$spent" 'BEGIN{exit !(s >= 10)}' && break
    done
    echo "$best"
}

# run NAME DOTINPUT OURINPUT: times both and appends a manifest row.
run() {
    local name="$1" dot_in="$2" our_in="$3" dot_time our_time
    if ! dot_time=$(best_time "$work/$name.dot.plain" dot -Tplain "$dot_in" 2>/dev/null); then
        echo "skip $name: dot failed" >&2; return
    fi
    if ! our_time=$(best_time /dev/null "$lumgraph" layout "$our_in" --algorithm layered --node-gap 18 \
            --layer-gap 36 -o "$work/$name.ours.plain" 2>"$work/$name.err"); then
        echo "skip $name: lumgraph failed: $(head -c 200 "$work/$name.err")" >&2; return
    fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$work/$name.dot.plain" "$dot_time" \
        "$work/$name.ours.plain" "$our_time" >> "$manifest"
}

for source in "$examples"/*.gv "$examples"/*.gv.gz; do
    [ -e "$source" ] || continue
    name="$(basename "$source")"; name="${name%.gz}"; name="${name%.gv}"
    case "$source" in
        *.gz) gzip -dc "$source" > "$work/$name.gv" ;;
        *) cp "$source" "$work/$name.gv" ;;
    esac
    # dot's own boxes handed to us as width/height; its points, which we
    # would read as the nodes' current points, are dropped.
    dot -Tdot "$work/$name.gv" 2>/dev/null \
        | gvpr -c 'BEG_G{$G.bb=""} N{pos=""} E{pos="";lp=""}' > "$work/$name.sized.gv" 2>/dev/null || true
    run "$name" "$work/$name.gv" "$work/$name.sized.gv"
done

for nodes in 100 1000 5000; do
    python3 "$here/random_dag.py" "$nodes" 2024 > "$work/random$nodes.gv"
    run "random$nodes" "$work/random$nodes.gv" "$work/random$nodes.gv"
done

python3 "$here/plain_metrics.py" "$manifest"
