#!/usr/bin/env python3
"""How much a layered layout moves when one leaf is added.

Usage: stability.py LUMGRAPH GRAPH PLAIN SEED

GRAPH is a DOT file and PLAIN our layout of it. The graph is written again
with every box at its place in PLAIN (pos) and one new leaf linked from a
node chosen by SEED; `lumgraph layout` lays that out (node gap 18, layer gap
36), and the old boxes are compared, the second drawing moved as a whole to
match the first (the median shift; the bounds grow with the leaf). Prints one
line: boxes moved more than the node gap, and pairs of boxes of one layer
whose order flipped.
"""

import random
import shlex
import statistics
import subprocess
import sys
import tempfile

NODE_GAP = 18.0  # points


def read_nodes(text):
    nodes = {}
    for line in text.splitlines():
        words = shlex.split(line)
        if words and words[0] == "node":
            nodes[words[1]] = (float(words[2]) * 72.0, float(words[3]) * 72.0)
    return nodes


def inversions(values):
    """Pairs i < j with values[i] > values[j], by merge sort."""
    if len(values) < 2:
        return 0, values
    half = len(values) // 2
    left_count, left = inversions(values[:half])
    right_count, right = inversions(values[half:])
    merged, count, i, j = [], left_count + right_count, 0, 0
    while i < len(left) and j < len(right):
        if left[i] <= right[j]:
            merged.append(left[i])
            i += 1
        else:
            merged.append(right[j])
            count += len(left) - i
            j += 1
    return count, merged + left[i:] + right[j:]


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: stability.py LUMGRAPH GRAPH PLAIN SEED")
    lumgraph, graph, plain, seed = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    with open(plain, encoding="utf-8") as f:
        before = read_nodes(f.read())
    names = sorted(before)
    parent = random.Random(seed).choice(names)
    with open(graph, encoding="utf-8") as f:
        text = f.read().rstrip()
    if not text.endswith("}"):
        sys.exit("stability.py: %s does not end with '}'" % graph)
    extra = ['  "%s" [pos="%.3f,%.3f"];' % (n, x, y) for n, (x, y) in before.items()]
    extra.append('  "stability leaf" [width=0.75, height=0.5];')
    extra.append('  "%s" -> "stability leaf";' % parent)
    with tempfile.NamedTemporaryFile("w", suffix=".gv", encoding="utf-8") as grown:
        grown.write(text[:-1] + "\n" + "\n".join(extra) + "\n}\n")
        grown.flush()
        after = read_nodes(subprocess.run(
            [lumgraph, "layout", grown.name, "--node-gap", "18", "--layer-gap", "36"],
            check=True, capture_output=True, text=True).stdout)
    dx = statistics.median(after[n][0] - before[n][0] for n in names)
    dy = statistics.median(after[n][1] - before[n][1] for n in names)
    moved = sum(1 for n in names
                if abs(after[n][0] - dx - before[n][0]) > NODE_GAP or abs(after[n][1] - dy - before[n][1]) > NODE_GAP)
    layers = {}
    for n in names:
        layers.setdefault(round(before[n][1], 1), []).append(n)
    flips = 0
    for members in layers.values():
        members.sort(key=lambda n: before[n][0])
        flips += inversions([after[n][0] for n in members])[0]
    print("moved %d of %d (%.1f%%), order flips %d" % (moved, len(names), 100.0 * moved / len(names), flips))


if __name__ == "__main__":
    main()
