#!/usr/bin/env bash
# Lays out and draws neighbourhoods as `lumgraph render` does and prints, per
# graph and layout, what makes them hard to read (see neighbourhood_checks.cpp):
# boxes overlapping, links through boxes not their ends, labels over a box or
# another label, arrowheads touching an expand button, and the largest drawing.
#
#   bench/view/check_neighbourhoods.sh [BUILD_DIR]     (default build/release)
#
# Graphs: the sample at every node (depth 1 and 2); this machine's packages at
# libc6, python3, tmux and 20 others (the 10 with the most links and 10 spread
# evenly through the rest by name; depth 1 and 2); every Graphviz example at
# each of its nodes (depth 2).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/release}"
program="$build/apps/lumgraph/neighbourhood_checks"
[[ -x "$program" ]] || { echo "check_neighbourhoods: build $program first (./scripts/run.sh)" >&2; exit 2; }
# The library's view traces every layout pass on standard error; the rest
# of what the program says there is kept.
checks() { "$program" "$@" 2> >(grep -v '^DoLayout()' >&2); }

checks --header
total() {
    awk '{o+=$(NF-6); c+=$(NF-5); l+=$(NF-4); h+=$(NF-3)}
         END {printf "%s: overlaps %d, crossings %d, labels %d, heads %d\n", tag, o, c, l, h}' tag="$1"
}

for depth in 1 2; do checks @sample --depth "$depth"; done | tee /tmp/check_sample.$$ 

# Packages: the named three, the 10 with the most links, and 10 spread by name.
mapfile -t chosen < <(dpkg-query -W -f='${Package}\t${Depends},${Pre-Depends}\n' 2>/dev/null | python3 -c '
import sys
rows = [l.rstrip("\n").split("\t", 1) for l in sys.stdin if "\t" in l]
names = sorted({r[0] for r in rows})
links = {n: 0 for n in names}
for name, deps in rows:
    for d in deps.replace("|", ",").split(","):
        d = d.strip().split(" ")[0].split(":")[0]
        if not d: continue
        links[name] = links.get(name, 0) + 1
        if d in links: links[d] += 1
picked = ["libc6", "python3", "tmux"]
for n in sorted(names, key=lambda n: (-links[n], n)):
    if len(picked) >= 13: break
    if n not in picked: picked.append(n)
rest = [n for n in names if n not in picked]
step = max(1, len(rest) // 10)
picked += rest[::step][:10]
print("\n".join(p for p in picked if p in links))
')
actives=()
for name in "${chosen[@]}"; do actives+=(--active "$name"); done
for depth in 1 2; do checks @debian --depth "$depth" "${actives[@]}"; done | tee /tmp/check_debian.$$

for f in /usr/share/doc/graphviz/examples/graphs/*/*.gv; do checks "$f" --depth 2; done | tee /tmp/check_examples.$$

# A changing neighbourhood: from libc6 to each chosen package, the drawing
# against a fresh drawing of the package's neighbourhood (goal: at most 1.2).
echo
echo "from libc6 to each package: width against a fresh drawing's"
for depth in 1 2; do
    paste <(checks @debian --depth "$depth" --layout layered --each "${actives[@]}") \
          <(checks @debian --depth "$depth" --layout layered --each --from libc6 "${actives[@]}")
done | awk '{n = NF / 2; fresh = $(n - 2); moved = $(NF - 2); r = moved / fresh;
             if (r > worst) { worst = r; which = $3 } sum += r; count++}
            END {printf "mean %.2f, worst %.2f (%s), over %d neighbourhoods\n", sum / count, worst, which, count}'

echo
for part in sample debian examples; do
    for layout in layered force; do grep -w "$layout" "/tmp/check_$part.$$" | total "$part $layout"; done
done
rm -f /tmp/check_*.$$
