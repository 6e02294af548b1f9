#!/usr/bin/env python3
"""A picture of a plain file (ours or dot's): writes DOT with every node and
edge where the plain file puts them, for `neato -n2 -Tpng`. With the graph
it was made from, each cluster is drawn as the box around its nodes, 8 pt
out per level of nesting (the plain format has no clusters; dot's default
margin), which shows whether a layout kept the clusters together.

Usage: plain_picture.py PLAIN [GRAPH.gv] | neato -n2 -Tpng -o picture.png
"""
import shlex
import subprocess
import sys

MARGIN = 8.0

# Each cluster as "name<TAB>parent<TAB>node<TAB>node...", parents first
# (gvpr's locals are static, so the walk keeps its own stack).
LIST_CLUSTERS = r"""
BEG_G {
  graph_t stack[int]; string above[int]; int depth = 0;
  graph_t s; graph_t c; node_t n; string line; string inner;
  for (s = fstsubg($G); s != NULL; s = nxtsubg(s)) { stack[depth] = s; above[depth] = ""; depth++; }
  while (depth > 0) {
    depth--;
    s = stack[depth];
    inner = above[depth];
    if (index(s.name, "cluster") == 0) {
      line = s.name + "\t" + inner;
      for (n = fstnode(s); n != NULL; n = nxtnode_sg(s, n)) line = line + "\t" + n.name;
      print(line);
      inner = s.name;
    }
    for (c = fstsubg(s); c != NULL; c = nxtsubg(c)) { stack[depth] = c; above[depth] = inner; depth++; }
  }
}
"""


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    plain = sys.argv[1]
    nodes = {}
    edges = []
    for line in open(plain, encoding="utf-8", errors="replace"):
        w = shlex.split(line)
        if not w:
            continue
        if w[0] == "node":
            nodes[w[1]] = (float(w[2]) * 72, float(w[3]) * 72, float(w[4]) * 72, float(w[5]) * 72, w[6], w[8])
        elif w[0] == "edge":
            n = int(w[3])
            points = [(float(w[4 + 2 * i]) * 72, float(w[5 + 2 * i]) * 72) for i in range(n)]
            edges.append((w[1], w[2], points))
    clusters = []
    if len(sys.argv) > 2:
        listed = subprocess.run(["gvpr", LIST_CLUSTERS, sys.argv[2]], capture_output=True, text=True, check=True)
        for line in listed.stdout.splitlines():
            name, parent, *members = line.split("\t")
            clusters.append((name, parent, [m for m in members if m in nodes]))
    levels = {name: 0 for name, _, _ in clusters}
    for name, parent, _ in reversed(clusters):
        if parent:
            levels[parent] = max(levels[parent], levels[name] + 1)
    out = ["digraph picture {", '  node [style=filled, fillcolor=lightgrey, fixedsize=true];']
    for name, _, members in clusters:
        if not members:
            continue
        pad = MARGIN * (levels[name] + 1)
        x1 = min(nodes[m][0] - nodes[m][2] / 2 for m in members) - pad
        x2 = max(nodes[m][0] + nodes[m][2] / 2 for m in members) + pad
        y1 = min(nodes[m][1] - nodes[m][3] / 2 for m in members) - pad
        y2 = max(nodes[m][1] + nodes[m][3] / 2 for m in members) + pad
        out.append('  subgraph %s { graph [bb="%g,%g,%g,%g", label=""]; }' % (quoted(name), x1, y1, x2, y2))
    for name, (x, y, w, h, label, shape) in nodes.items():
        out.append('  %s [pos="%g,%g", width=%g, height=%g, label=%s, shape=%s];'
                   % (quoted(name), x, y, w / 72, h / 72, quoted(label), quoted(shape)))
    for tail, head, points in edges:
        out.append('  %s -> %s [pos="e,%g,%g %s"];' % (quoted(tail), quoted(head), points[-1][0], points[-1][1],
                                                     " ".join("%g,%g" % p for p in points)))
    out.append("}")
    print("\n".join(out))


main()
