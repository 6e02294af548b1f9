#!/bin/bash
# Side by side with Graphviz dot: the layered layout of `lumgraph layout` and
# `dot -Tplain`, then crossings, link-through-box hits, overlaps, width, area
# and time, with ratios to dot (bench/layout/plain_metrics.py), in tables:
#
#   examples, same input   the directed examples of graphviz-doc, both tools
#                          given the same file: dot's boxes, no labels, no
#                          clusters, the example's rankdir
#   examples, original     dot on the example as written (its labels and
#                          clusters take room), we on dot's boxes
#   package graph          the packages installed here (lumgraph's @debian),
#                          both tools given our plain file's boxes and links
#                          as for the examples; left out where it cannot be read
#   random N               random DAGs of N nodes and 1.5 N links, a row per
#                          seed, then the sums
#   stability              each random graph laid out again with one leaf
#                          added (bench/layout/stability.py)
#   large                  with --large: we on 100,000 nodes and 150,000
#                          links, dot on a tenth of that
#
# Usage: compare_layered.sh [--seeds FIRST-LAST] [--sizes "N ..."] [--large] [LUMGRAPH] [WORKDIR]
#   --seeds   the random graphs' seeds (default 1-10)
#   --sizes   their node counts (default "1000 5000")
#   LUMGRAPH  the lumgraph binary (default: $LUMGRAPH, else lumgraph on PATH)
#   WORKDIR   where the graphs and plain files go (default: a fresh temp dir)
# Gaps as in the reference table: node gap 18 pt, layer gap 36 pt.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
seeds=1-10
sizes="1000 5000"
large=0
positional=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seeds) seeds="$2"; shift 2 ;;
        --sizes) sizes="$2"; shift 2 ;;
        --large) large=1; shift ;;
        -*)
            echo "compare_layered.sh: unknown option '$1' (--seeds FIRST-LAST, --sizes \"N ...\", --large)" >&2
            exit 2
            ;;
        *) positional+=("$1"); shift ;;
    esac
done
if ! [[ $seeds =~ ^([0-9]+)-([0-9]+)$ ]] || [ "${BASH_REMATCH[1]}" -gt "${BASH_REMATCH[2]}" ]; then
    echo "compare_layered.sh: --seeds wants FIRST-LAST, not '$seeds'" >&2; exit 2
fi
first_seed=${BASH_REMATCH[1]}
last_seed=${BASH_REMATCH[2]}
lumgraph="${positional[0]:-${LUMGRAPH:-$(command -v lumgraph || true)}}"
work="${positional[1]:-$(mktemp -d)}"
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

# run GROUP NAME DOTINPUT OURINPUT: times both and appends a manifest row.
run() {
    local group="$1" name="$2" dot_in="$3" our_in="$4" dot_time our_time
    local out
    out="$work/$(echo "$group-$name" | tr -c 'A-Za-z0-9\n' '_')"
    if ! dot_time=$(best_time "$out.dot.plain" dot -Tplain "$dot_in" 2>/dev/null); then
        echo "skip $name: dot failed" >&2; return
    fi
    if ! our_time=$(best_time /dev/null "$lumgraph" layout "$our_in" --algorithm layered --node-gap 18 \
            --layer-gap 36 -o "$out.ours.plain" 2>"$out.err"); then
        echo "skip $name: lumgraph failed: $(head -c 200 "$out.err")" >&2; return
    fi
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$group" "$name" "$out.dot.plain" "$dot_time" \
        "$out.ours.plain" "$our_time" >> "$manifest"
}

# same_input PLAIN RANKDIR: a graph of the plain file's boxes (fixed size, no
# label) and links (no label), without clusters, running as RANKDIR says.
same_input() {
    python3 - "$1" "$2" <<'PY'
import shlex, sys
plain, rankdir = sys.argv[1], sys.argv[2]
def quoted(name):
    return '"' + name.replace("\\", "\\\\").replace('"', '\\"') + '"'
print("digraph same {")
if rankdir:
    print("  rankdir=%s;" % rankdir)
print('  node [shape=box, fixedsize=true, label=""];')
for line in open(plain, encoding="utf-8", errors="replace"):
    w = shlex.split(line)
    if w and w[0] == "node":
        print("  %s [width=%s, height=%s];" % (quoted(w[1]), w[4], w[5]))
    elif w and w[0] == "edge":
        print("  %s -> %s;" % (quoted(w[1]), quoted(w[2])))
print("}")
PY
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
    dot -Tplain "$work/$name.gv" > "$work/$name.boxes.plain" 2>/dev/null || continue
    rankdir=$(gvpr 'BEG_G{printf("%s", $G.rankdir)}' "$work/$name.gv" 2>/dev/null || true)
    same_input "$work/$name.boxes.plain" "$rankdir" > "$work/$name.same.gv"
    run "examples, same input" "$name" "$work/$name.same.gv" "$work/$name.same.gv"
    run "examples, original files" "$name" "$work/$name.gv" "$work/$name.sized.gv"
done

if "$lumgraph" layout @debian --node-gap 18 --layer-gap 36 -o "$work/debian.boxes.plain" 2>/dev/null; then
    same_input "$work/debian.boxes.plain" "" > "$work/debian.same.gv"
    run "package graph" "debian" "$work/debian.same.gv" "$work/debian.same.gv"
fi

for nodes in $sizes; do
    for ((seed = first_seed; seed <= last_seed; seed++)); do
        python3 "$here/random_dag.py" "$nodes" "$seed" > "$work/random$nodes-$seed.gv"
        run "random $nodes" "random$nodes seed $seed" "$work/random$nodes-$seed.gv" "$work/random$nodes-$seed.gv"
    done
done

python3 "$here/plain_metrics.py" "$manifest"

# Stability: each random graph again with one leaf added, the other boxes
# where our layout of it put them.
echo
echo "stability (one leaf added; goal: at most 5% moved more than the node gap, no flips)"
for nodes in $sizes; do
    for ((seed = first_seed; seed <= last_seed; seed++)); do
        plain="$work/$(echo "random $nodes-random$nodes seed $seed" | tr -c 'A-Za-z0-9\n' '_').ours.plain"
        [ -e "$plain" ] || continue
        printf 'random%s seed %s: %s\n' "$nodes" "$seed" \
            "$(python3 "$here/stability.py" "$lumgraph" "$work/random$nodes-$seed.gv" "$plain" "$seed")"
    done
done

if [ "$large" = 1 ]; then
    python3 "$here/random_dag.py" 100000 "$first_seed" > "$work/random100000.gv"
    python3 "$here/random_dag.py" 10000 "$first_seed" > "$work/random10000.gv"
    echo
    echo "large"
    /usr/bin/time -f "lumgraph layout, 100,000 nodes and 150,000 links: %e s, %M KB" "$lumgraph" layout \
        "$work/random100000.gv" --node-gap 18 --layer-gap 36 -o "$work/random100000.ours.plain"
    /usr/bin/time -f "dot -Tplain, 10,000 nodes and 15,000 links: %e s, %M KB" dot -Tplain "$work/random10000.gv" \
        -o "$work/random10000.dot.plain"
fi
