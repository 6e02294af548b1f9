#!/usr/bin/env bash
# Side by side: Graphviz sfdp and neato, each plain and with prism overlap
# removal, against `lumgraph layout --algorithm force`, on random sparse
# graphs, grids, trees, stars and this machine's package graph (taken once,
# with the 1,000s, under its own node count) with boxes of mixed sizes, each
# from scratch and from the model's diagonal seeding. Prints time, maximum
# resident size (MB), NS, overlapping pairs and flatness per run, and
# lumgraph's ratios to the best
# public tool with overlap removal (neato + prism up to 1,000 nodes, sfdp +
# prism above). For each graph from scratch it then lays out lumgraph's result
# again after one expansion (EXPAND new nodes on the busiest node, without
# points; the others start where they were) and prints the median move of
# the old nodes over the mean link length ("stability").
#
#   bench/layout/compare_force.sh [LUMGRAPH]
#   SIZES="100 1000 10000" KINDS="random grid tree star packages"
#   STARTS="scratch diagonal" SEEDS=2026 EXPAND=5 WORK=/tmp/...
#   TIMEOUT=seconds a run (default 120, 1500 from 100,000 nodes on, where
#   sfdp takes about 500 s)
#   TOOLS="sfdp sfdp+prism neato neato+prism" (lumgraph is added when given;
#   TOOLS="" runs it alone)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
metrics="$here/force_metrics.py"
lumgraph=${1:-}
sizes=${SIZES:-"100 1000 10000"}
kinds=${KINDS:-"random grid tree star packages"}
starts=${STARTS:-"scratch diagonal"}
seeds=${SEEDS:-2026}
expand=${EXPAND:-5}
work=${WORK:-$(mktemp -d)}
mkdir -p "$work"

command -v /usr/bin/time > /dev/null || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }
command -v sfdp > /dev/null || { echo "Graphviz (sfdp, neato) is needed" >&2; exit 1; }
if [[ -n "$lumgraph" && ! -x "$lumgraph" ]]; then
    echo "no executable lumgraph at $lumgraph" >&2
    exit 1
fi

read -r -a tools <<< "${TOOLS-sfdp sfdp+prism neato neato+prism}"
[[ -n "$lumgraph" ]] && tools+=("lumgraph")

# run TOOL DOT PLAIN: lays DOT out into PLAIN; prints seconds and maximum
# resident megabytes, or "timeout".
run() {
    local tool=$1 dot=$2 plain=$3 cmd
    case $tool in
        sfdp) cmd=(sfdp -Tplain "$dot") ;;
        sfdp+prism) cmd=(sfdp -Goverlap=prism -Tplain "$dot") ;;
        neato) cmd=(neato -Tplain "$dot") ;;
        neato+prism) cmd=(neato -Goverlap=prism -Tplain "$dot") ;;
        lumgraph) cmd=("$lumgraph" layout "$dot" --algorithm force -o "$plain") ;;
    esac
    local start end out=/dev/null rss="$work/rss"
    [[ $tool == lumgraph ]] || out=$plain
    start=$(date +%s.%N)
    timeout "$limit" /usr/bin/time -f %M -o "$rss" "${cmd[@]}" > "$out" 2> /dev/null || { echo timeout; return; }
    end=$(date +%s.%N)
    printf "%.3f %.0f\n" "$(echo "$end - $start" | bc -l)" "$(echo "$(tail -n 1 "$rss") / 1024" | bc -l)"
}

# ratio A B: A / B to two places.
ratio() { echo "$1 / ($2 + 0.0005)" | bc -l | xargs printf "%.2f"; }

declare -A best
# graph KIND N SEED START: every tool on one graph, then lumgraph's ratios and
# stability.
graph() {
    local kind=$1 n=$2 seed=$3 start=$4 dot name tool plain t mb ns overlaps flat
    dot="$work/$kind-$n-$seed-$start.dot"
    python3 "$metrics" generate "$kind" "$n" "$seed" $([[ $start == diagonal ]] && echo diagonal) > "$dot"
    [[ $kind == packages ]] && n=$(grep -c 'width=' "$dot")
    name="$kind-$n-s$seed-$start"
    for tool in "${tools[@]}"; do
        plain="$work/$name.$tool.plain"
        read -r t mb < <(run "$tool" "$dot" "$plain")
        if [[ $t == timeout ]]; then
            printf "%-28s %-12s %9s\n" "$name" "$tool" "> ${limit}s"
            continue
        fi
        read -r _ ns overlaps flat < <(python3 "$metrics" measure "$plain")
        printf "%-28s %-12s %9s %7s %7s %9s %6s\n" "$name" "$tool" "$t" "$mb" "$ns" "$overlaps" "$flat"
        best["$name.$tool"]="$t $mb $ns"
    done
    [[ -n "$lumgraph" && -n "${best[$name.lumgraph]:-}" ]] || return 0
    local ref lt lmb lns rns st smb sns
    read -r lt lmb lns <<< "${best[$name.lumgraph]}"
    ref=$([[ $n -le 1000 ]] && echo neato+prism || echo sfdp+prism)
    if [[ -n "${best[$name.$ref]:-}" ]]; then
        read -r _ _ rns <<< "${best[$name.$ref]}"
        printf "%-28s ratios: NS / %s = %s\n" "$name" "$ref" "$(ratio "$lns" "$rns")"
    fi
    if [[ -n "${best[$name.sfdp]:-}" ]]; then
        read -r st smb sns <<< "${best[$name.sfdp]}"
        printf "%-28s ratios: NS / sfdp = %s, time / sfdp = %s, MB / sfdp = %s\n" "$name" \
            "$(ratio "$lns" "$sns")" "$(ratio "$lt" "$st")" "$(ratio "$lmb" "$smb")"
    fi
    [[ $start == scratch ]] || return 0
    local before="$work/$name.lumgraph.plain"
    python3 "$metrics" expand "$dot" "$before" "$expand" > "$work/$name-expanded.dot"
    read -r t _ < <(run lumgraph "$work/$name-expanded.dot" "$work/$name-expanded.plain")
    if [[ $t == timeout ]]; then
        printf "%-28s stability: > %ss\n" "$name" "$limit"
    else
        printf "%-28s stability: +%s nodes, median move / mean link = %s (%ss)\n" "$name" "$expand" \
            "$(python3 "$metrics" stability "$before" "$work/$name-expanded.plain")" "$t"
    fi
}

printf "%-28s %-12s %9s %7s %7s %9s %6s\n" graph tool time MB NS overlaps flat
for n in $sizes; do
    limit=${TIMEOUT:-$((n >= 100000 ? 1500 : 120))}
    for kind in $kinds; do
        [[ $kind == packages && $n != 1000 ]] && continue
        for seed in $seeds; do
            for start in $starts; do
                graph "$kind" "$n" "$seed" "$start"
            done
        done
    done
done
