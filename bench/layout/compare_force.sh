#!/usr/bin/env bash
# Side by side: Graphviz sfdp and neato, each plain and with prism overlap
# removal, against `lumgraph layout --algorithm force`, on random sparse
# graphs, grids, trees, stars and this machine's package graph (taken once,
# with the 1,000s, under its own node count) with boxes of mixed sizes, each
# from scratch and from the model's diagonal seeding. Prints time, NS,
# overlapping pairs and flatness per run, and lumgraph's ratios to the best
# public tool with overlap removal (neato + prism up to 1,000 nodes, sfdp +
# prism above). For each graph from scratch it then lays out lumgraph's result
# again after one expansion (EXPAND new nodes on the busiest node, without
# points; the others start where they were) and prints the median move of
# the old nodes over the mean link length ("stability").
#
#   bench/layout/compare_force.sh [LUMGRAPH]
#   SIZES="100 1000 10000" KINDS="random grid tree star packages" TIMEOUT=120
#   EXPAND=5 WORK=/tmp/...
#   TOOLS="sfdp sfdp+prism neato neato+prism" (lumgraph is added when given;
#   TOOLS="" runs it alone)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
metrics="$here/force_metrics.py"
lumgraph=${1:-}
sizes=${SIZES:-"100 1000 10000"}
kinds=${KINDS:-"random grid tree star packages"}
expand=${EXPAND:-5}
limit=${TIMEOUT:-120}
work=${WORK:-$(mktemp -d)}
mkdir -p "$work"

command -v sfdp > /dev/null || { echo "Graphviz (sfdp, neato) is needed" >&2; exit 1; }
if [[ -n "$lumgraph" && ! -x "$lumgraph" ]]; then
    echo "no executable lumgraph at $lumgraph" >&2
    exit 1
fi

read -r -a tools <<< "${TOOLS-sfdp sfdp+prism neato neato+prism}"
[[ -n "$lumgraph" ]] && tools+=("lumgraph")

# run TOOL DOT PLAIN: lays DOT out into PLAIN; prints seconds, or "timeout".
run() {
    local tool=$1 dot=$2 plain=$3 cmd
    case $tool in
        sfdp) cmd=(sfdp -Tplain "$dot") ;;
        sfdp+prism) cmd=(sfdp -Goverlap=prism -Tplain "$dot") ;;
        neato) cmd=(neato -Tplain "$dot") ;;
        neato+prism) cmd=(neato -Goverlap=prism -Tplain "$dot") ;;
        lumgraph) cmd=("$lumgraph" layout "$dot" --algorithm force -o "$plain") ;;
    esac
    local start end
    start=$(date +%s.%N)
    if [[ $tool == lumgraph ]]; then
        timeout "$limit" "${cmd[@]}" > /dev/null 2>&1 || { echo timeout; return; }
    else
        timeout "$limit" "${cmd[@]}" > "$plain" 2> /dev/null || { echo timeout; return; }
    fi
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l | xargs printf "%.3f"
}

printf "%-22s %-12s %9s %7s %9s %6s\n" graph tool time NS overlaps flat
declare -A best
for n in $sizes; do
    for kind in $kinds; do
        [[ $kind == packages && $n != 1000 ]] && continue
        for start in scratch diagonal; do
            dot="$work/$kind-$n-$start.dot"
            python3 "$metrics" generate "$kind" "$n" 2026 $([[ $start == diagonal ]] && echo diagonal) > "$dot"
            [[ $kind == packages ]] && n=$(grep -c 'width=' "$dot")
            name="$kind-$n-$start"
            for tool in "${tools[@]}"; do
                plain="$work/$name.$tool.plain"
                t=$(run "$tool" "$dot" "$plain")
                if [[ $t == timeout ]]; then
                    printf "%-22s %-12s %9s\n" "$name" "$tool" "> ${limit}s"
                    continue
                fi
                read -r _ ns overlaps flat < <(python3 "$metrics" measure "$plain")
                printf "%-22s %-12s %9s %7s %9s %6s\n" "$name" "$tool" "$t" "$ns" "$overlaps" "$flat"
                best["$name.$tool"]="$t $ns"
            done
            if [[ -n "$lumgraph" && -n "${best[$name.lumgraph]:-}" ]]; then
                ref=$([[ $n -le 1000 ]] && echo neato+prism || echo sfdp+prism)
                if [[ -n "${best[$name.$ref]:-}" ]]; then
                    read -r lt lns <<< "${best[$name.lumgraph]}"
                    read -r rt rns <<< "${best[$name.$ref]}"
                    read -r st _ <<< "${best[$name.sfdp]:-0 0}"
                    printf "%-22s ratios: NS / %s = %s, time / sfdp = %s\n" "$name" "$ref" \
                        "$(echo "$lns / $rns" | bc -l | xargs printf "%.2f")" \
                        "$(echo "$lt / ($st + 0.0005)" | bc -l | xargs printf "%.2f")"
                fi
            fi
            if [[ -n "$lumgraph" && $start == scratch && -n "${best[$name.lumgraph]:-}" ]]; then
                before="$work/$name.lumgraph.plain"
                python3 "$metrics" expand "$dot" "$before" "$expand" > "$work/$name-expanded.dot"
                t=$(run lumgraph "$work/$name-expanded.dot" "$work/$name-expanded.plain")
                if [[ $t == timeout ]]; then
                    printf "%-22s stability: > %ss\n" "$name" "$limit"
                else
                    printf "%-22s stability: +%s nodes, median move / mean link = %s (%ss)\n" "$name" "$expand" \
                        "$(python3 "$metrics" stability "$before" "$work/$name-expanded.plain")" "$t"
                fi
            fi
        done
        [[ $kind == packages ]] && n=1000
    done
done
