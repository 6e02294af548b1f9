#!/usr/bin/env python3
"""Graphs and measurements for compare_force.sh (standard library only).

  force_metrics.py generate KIND N SEED [diagonal]   DOT on stdout
  force_metrics.py measure PLAIN                     one line: nodes NS overlaps flatness

KIND: random (a random tree plus n/2 random links), grid, tree. Boxes of
40-160 x 24-48 points as width/height in inches; "diagonal" adds the model's
seeding, pos="20i,20i" for node i, as start points.

NS: over connected pairs, d the hop distance and e the centre distance,
NS = 1 - A^2 / (P B) with A = sum e/d, B = sum e^2/d^2, P the pair count: the
stress after the best uniform scaling, per pair. Above 2,000 nodes the pairs
are those from 300 sources drawn with a fixed seed. Overlaps: pairs of boxes
overlapping by more than 0.5 points on both axes. Flatness: square root of
the ratio of the two eigenvalues of the centres' covariance.
"""
import collections
import math
import random
import shlex
import sys


def generate(kind, n, seed, diagonal):
    rnd = random.Random(seed)
    edges = set()
    if kind == "grid":
        side = max(1, round(math.sqrt(n)))
        n = side * side
        for r in range(side):
            for c in range(side):
                v = r * side + c
                if c + 1 < side:
                    edges.add((v, v + 1))
                if r + 1 < side:
                    edges.add((v, v + side))
    else:
        for v in range(1, n):
            edges.add((rnd.randrange(v), v))
        if kind == "random":
            while len(edges) < (n - 1) + n // 2:
                a, b = rnd.randrange(n), rnd.randrange(n)
                if a != b:
                    edges.add((min(a, b), max(a, b)))
    out = ["graph G {", "  node [shape=box, fixedsize=true, label=\"\"];"]
    for v in range(n):
        w = rnd.uniform(40, 160) / 72.0
        h = rnd.uniform(24, 48) / 72.0
        pos = ", pos=\"%d,%d\"" % (20 * (v + 1), 20 * (v + 1)) if diagonal else ""
        out.append("  n%d [width=%.4f, height=%.4f%s];" % (v, w, h, pos))
    for a, b in sorted(edges):
        out.append("  n%d -- n%d;" % (a, b))
    out.append("}")
    print("\n".join(out))


def read_plain(path):
    boxes = {}
    edges = []
    with open(path) as f:
        for line in f:
            t = shlex.split(line)
            if not t:
                continue
            if t[0] == "node":
                boxes[t[1]] = tuple(float(v) * 72.0 for v in t[2:6])
            elif t[0] == "edge":
                edges.append((t[1], t[2]))
    return boxes, edges


def measure(path):
    boxes, edges = read_plain(path)
    names = sorted(boxes)
    index = {name: i for i, name in enumerate(names)}
    n = len(names)
    adj = [[] for _ in range(n)]
    for a, b in edges:
        if a != b:
            adj[index[a]].append(index[b])
            adj[index[b]].append(index[a])
    xs = [boxes[m][0] for m in names]
    ys = [boxes[m][1] for m in names]
    sources = range(n) if n <= 2000 else random.Random(7).sample(range(n), 300)
    a_sum = b_sum = pairs = 0.0
    for s in sources:
        dist = [-1] * n
        dist[s] = 0
        queue = collections.deque([s])
        while queue:
            u = queue.popleft()
            for v in adj[u]:
                if dist[v] < 0:
                    dist[v] = dist[u] + 1
                    queue.append(v)
        for t in range(n):
            if t == s or dist[t] <= 0 or (n <= 2000 and t < s):
                continue
            r = math.hypot(xs[s] - xs[t], ys[s] - ys[t]) / dist[t]
            a_sum += r
            b_sum += r * r
            pairs += 1
    ns = 1.0 - a_sum * a_sum / (pairs * b_sum) if pairs and b_sum else 0.0

    order = sorted(range(n), key=lambda i: xs[i] - boxes[names[i]][2] / 2)
    overlaps = 0
    for k, i in enumerate(order):
        wi, hi = boxes[names[i]][2], boxes[names[i]][3]
        right = xs[i] + wi / 2
        for j in order[k + 1:]:
            wj, hj = boxes[names[j]][2], boxes[names[j]][3]
            if xs[j] - wj / 2 >= right - 0.5:
                break
            ox = min(right, xs[j] + wj / 2) - max(xs[i] - wi / 2, xs[j] - wj / 2)
            oy = min(ys[i] + hi / 2, ys[j] + hj / 2) - max(ys[i] - hi / 2, ys[j] - hj / 2)
            if ox > 0.5 and oy > 0.5:
                overlaps += 1

    mx, my = sum(xs) / n, sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs) / n
    syy = sum((y - my) ** 2 for y in ys) / n
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / n
    half = (sxx + syy) / 2
    root = math.sqrt(((sxx - syy) / 2) ** 2 + sxy * sxy)
    flat = math.sqrt(max(half - root, 0.0) / (half + root)) if half + root > 0 else 0.0
    print("%d %.4f %d %.3f" % (n, ns, overlaps, flat))


if __name__ == "__main__":
    if sys.argv[1] == "generate":
        generate(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), len(sys.argv) > 5 and sys.argv[5] == "diagonal")
    else:
        measure(sys.argv[2])
