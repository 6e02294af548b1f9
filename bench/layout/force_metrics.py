#!/usr/bin/env python3
"""Graphs and measurements for compare_force.sh (standard library only).

  force_metrics.py generate KIND N SEED [diagonal]   DOT on stdout
  force_metrics.py measure PLAIN                     one line: nodes NS overlaps flatness
  force_metrics.py expand DOT PLAIN K                DOT on stdout: DOT's graph with
                                                     PLAIN's centres as pos, plus K
                                                     new nodes linked to its busiest
                                                     node, without pos
  force_metrics.py stability BEFORE AFTER            median move of BEFORE's nodes
                                                     over BEFORE's mean link length

KIND: random (a random tree plus n/2 random links), grid, tree, star (one
hub, n - 1 leaves), packages (this machine's installed Debian packages
linked by Depends and Pre-Depends, its largest connected part; n is
ignored). Boxes of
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
import subprocess
import sys


def package_graph():
    """Installed packages and their dependencies as links between indices
    into the sorted names, restricted to the largest connected part. A
    dependency on a virtual package links to every installed provider; of
    alternatives (a | b), every installed one is linked."""
    fields = "${db:Status-Abbrev}\t${Package}\t${Provides}\t${Depends}, ${Pre-Depends}\n"
    out = subprocess.run(["dpkg-query", "-W", "-f=" + fields], capture_output=True, text=True, check=True).stdout

    def names(field):
        for alternative in field.replace("|", ",").split(","):
            name = alternative.strip().split(" ")[0].split(":")[0]
            if name:
                yield name

    installed = {}
    providers = collections.defaultdict(set)
    for line in out.splitlines():
        status, package, provides, depends = line.split("\t")
        if not status.startswith("ii"):
            continue
        installed[package] = list(names(depends))
        for name in names(provides):
            providers[name].add(package)
    for package in installed:
        providers[package].add(package)
    order = sorted(installed)
    index = {name: i for i, name in enumerate(order)}
    links = set()
    for package in order:
        for wanted in installed[package]:
            for target in sorted(providers.get(wanted, ())):
                a, b = index[package], index[target]
                if a != b:
                    links.add((min(a, b), max(a, b)))
    part = list(range(len(order)))
    def root(v):
        while part[v] != v:
            part[v] = part[part[v]]
            v = part[v]
        return v
    for a, b in links:
        part[root(a)] = root(b)
    sizes = collections.Counter(root(v) for v in range(len(order)))
    biggest = min(sizes, key=lambda r: (-sizes[r], r)) if sizes else None
    keep = [v for v in range(len(order)) if root(v) == biggest]
    renumber = {v: i for i, v in enumerate(keep)}
    return len(keep), {(renumber[a], renumber[b]) for a, b in links if a in renumber}


def generate(kind, n, seed, diagonal):
    rnd = random.Random(seed)
    edges = set()
    if kind == "packages":
        n, edges = package_graph()
    elif kind == "grid":
        side = max(1, round(math.sqrt(n)))
        n = side * side
        for r in range(side):
            for c in range(side):
                v = r * side + c
                if c + 1 < side:
                    edges.add((v, v + 1))
                if r + 1 < side:
                    edges.add((v, v + side))
    elif kind == "star":
        edges = {(0, v) for v in range(1, n)}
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


def expand(dot, plain, count):
    """A later layout of the same view after one expansion: the old nodes
    start where the earlier layout put them (plain's inches as DOT's points),
    and count new nodes of the same size range hang off the node with the
    most links (the first such), the one a viewer would have expanded."""
    boxes, edges = read_plain(plain)
    degree = collections.Counter()
    for a, b in edges:
        degree[a] += 1
        degree[b] += 1
    hub = min(degree, key=lambda name: (-degree[name], name)) if degree else min(boxes)
    rnd = random.Random(count)
    out = []
    with open(dot) as f:
        for line in f:
            line = line.rstrip("\n")
            t = line.split()
            if t and t[0] in boxes and line.endswith("];"):
                line = line[:-2] + ', pos="%.2f,%.2f"];' % (boxes[t[0]][0], boxes[t[0]][1])
            if line == "}":
                for k in range(count):
                    out.append("  new%d [width=%.4f, height=%.4f];" % (k, rnd.uniform(40, 160) / 72.0,
                                                                       rnd.uniform(24, 48) / 72.0))
                    out.append("  %s -- new%d;" % (hub, k))
            out.append(line)
    print("\n".join(out))


def stability(before_path, after_path):
    """Median move of the earlier layout's nodes, over its mean link length,
    after the best translation (the viewer recentres, and the plain format
    puts the drawing's corner at the origin)."""
    before, edges = read_plain(before_path)
    after, _ = read_plain(after_path)
    names = sorted(before)
    dx = sum(after[m][0] - before[m][0] for m in names) / len(names)
    dy = sum(after[m][1] - before[m][1] for m in names) / len(names)
    moves = sorted(math.hypot(after[m][0] - before[m][0] - dx, after[m][1] - before[m][1] - dy) for m in names)
    links = [math.hypot(before[a][0] - before[b][0], before[a][1] - before[b][1]) for a, b in edges if a != b]
    mean_link = sum(links) / len(links) if links else 1.0
    print("%.4f" % (moves[len(moves) // 2] / mean_link))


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


def count_overlaps(boxes):
    """Pairs of (x, y, width, height) boxes, centred, overlapping by more than
    0.5 on both axes. Two such boxes have centres less than the widest box's
    width (the tallest's height) apart, so a grid of cells that size finds
    them among the 3 x 3 cells round a box's own: linear in the boxes and
    pairs found, where a sweep along x alone is quadratic in a crowd."""
    if not boxes:
        return 0
    cw = max(b[2] for b in boxes) or 1.0
    ch = max(b[3] for b in boxes) or 1.0
    cells = collections.defaultdict(list)
    for i, (x, y, _, _) in enumerate(boxes):
        cells[(math.floor(x / cw), math.floor(y / ch))].append(i)
    overlaps = 0
    for (cx, cy), members in cells.items():
        near = [j for dx in (-1, 0, 1) for dy in (-1, 0, 1) for j in cells.get((cx + dx, cy + dy), ())]
        for i in members:
            xi, yi, wi, hi = boxes[i]
            for j in near:
                if j <= i:
                    continue
                xj, yj, wj, hj = boxes[j]
                ox = min(xi + wi / 2, xj + wj / 2) - max(xi - wi / 2, xj - wj / 2)
                oy = min(yi + hi / 2, yj + hj / 2) - max(yi - hi / 2, yj - hj / 2)
                if ox > 0.5 and oy > 0.5:
                    overlaps += 1
    return overlaps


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

    overlaps = count_overlaps([boxes[m] for m in names])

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
    elif sys.argv[1] == "expand":
        expand(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    elif sys.argv[1] == "stability":
        stability(sys.argv[2], sys.argv[3])
    else:
        measure(sys.argv[2])
