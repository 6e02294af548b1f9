#!/usr/bin/env python3
"""Drawing metrics of Graphviz plain files, side by side with dot.

Reads a manifest of tab-separated rows: name, dot's plain file, dot's seconds,
our plain file, our seconds; prints per-row figures, the sums over the
example graphs, and the ratios to dot.

Every link (u, v), u != v, is the straight segment between the two box
centres. A crossing is an unordered pair of segments with no end node in
common that meet in exactly one point inside both (strict orientation test).
A hit is a (link, node) pair whose segment passes through the interior of a
box that is not one of its ends, the box shrunk by 0.5 pt on each side. An
overlap is a pair of boxes whose interiors, shrunk the same way, meet.
Coordinates are taken in points (plain files give inches).
"""

import math
import shlex
import sys
from collections import defaultdict

SHRINK = 0.5  # points, on each side: rounding in the plain files is not an overlap


def read_plain(path):
    nodes = {}
    links = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            try:
                words = shlex.split(line)
            except ValueError:
                words = line.split()
            if not words:
                continue
            if words[0] == "node":
                x, y, w, h = (float(v) * 72.0 for v in words[2:6])
                nodes[words[1]] = (x, y, w, h)
            elif words[0] == "edge" and words[1] != words[2]:
                links.append((words[1], words[2]))
    links = [(a, b) for a, b in links if a in nodes and b in nodes]
    return nodes, links


class Grid:
    """Uniform cells; a segment is entered in every cell it passes through."""

    def __init__(self, nodes, count):
        xs = [p[0] for p in nodes.values()] or [0.0]
        ys = [p[1] for p in nodes.values()] or [0.0]
        self.x0, self.y0 = min(xs) - 1.0, min(ys) - 1.0
        span = max(max(xs) - self.x0, max(ys) - self.y0, 1.0) + 1.0
        cells = max(1, int(math.sqrt(max(count, 1))))
        self.size = span / cells

    def cell(self, x, y):
        return (int((x - self.x0) // self.size), int((y - self.y0) // self.size))

    def cells_of_segment(self, ax, ay, bx, by):
        # Amanatides-Woo traversal.
        cx, cy = self.cell(ax, ay)
        ex, ey = self.cell(bx, by)
        out = [(cx, cy)]
        dx, dy = bx - ax, by - ay
        sx = 1 if dx > 0 else -1
        sy = 1 if dy > 0 else -1
        def first(a, c, d, s):
            if d == 0:
                return math.inf, math.inf
            edge = self.x0 if a is ax else self.y0
            boundary = edge + (c + (1 if s > 0 else 0)) * self.size
            return (boundary - a) / d, self.size / abs(d)
        tx, step_x = first(ax, cx, dx, sx)
        ty, step_y = first(ay, cy, dy, sy)
        limit = abs(ex - cx) + abs(ey - cy)
        for _ in range(limit):
            if tx < ty:
                cx += sx
                tx += step_x
            else:
                cy += sy
                ty += step_y
            out.append((cx, cy))
        return out

    def cells_of_box(self, x1, y1, x2, y2):
        a, b = self.cell(x1, y1)
        c, d = self.cell(x2, y2)
        return [(i, j) for i in range(a, c + 1) for j in range(b, d + 1)]


def orient(ax, ay, bx, by, cx, cy):
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)


def crossings(nodes, links):
    grid = Grid(nodes, len(links))
    buckets = defaultdict(list)
    segs = []
    for i, (a, b) in enumerate(links):
        ax, ay = nodes[a][:2]
        bx, by = nodes[b][:2]
        segs.append((a, b, ax, ay, bx, by))
        for c in grid.cells_of_segment(ax, ay, bx, by):
            buckets[c].append(i)
    count = 0
    for c, members in buckets.items():
        for p in range(len(members)):
            a, b, ax, ay, bx, by = segs[members[p]]
            for q in range(p + 1, len(members)):
                c2, d2, cx, cy, dx, dy = segs[members[q]]
                if c2 == a or c2 == b or d2 == a or d2 == b:
                    continue
                o1 = orient(ax, ay, bx, by, cx, cy)
                o2 = orient(ax, ay, bx, by, dx, dy)
                if not ((o1 > 0 > o2) or (o1 < 0 < o2)):
                    continue
                o3 = orient(cx, cy, dx, dy, ax, ay)
                o4 = orient(cx, cy, dx, dy, bx, by)
                if not ((o3 > 0 > o4) or (o3 < 0 < o4)):
                    continue
                # Counted once: in the cell that holds the meeting point.
                t = o3 / (o3 - o4)
                if grid.cell(ax + t * (bx - ax), ay + t * (by - ay)) == c:
                    count += 1
    return count


def shrunk(box):
    x, y, w, h = box
    return (x - w / 2 + SHRINK, y - h / 2 + SHRINK, x + w / 2 - SHRINK, y + h / 2 - SHRINK)


def segment_enters(ax, ay, bx, by, r):
    """True when the segment has a stretch of positive length inside the open rectangle."""
    x1, y1, x2, y2 = r
    if x1 >= x2 or y1 >= y2:
        return False
    t0, t1 = 0.0, 1.0
    for p, q in ((-(bx - ax), ax - x1), (bx - ax, x2 - ax), (-(by - ay), ay - y1), (by - ay, y2 - ay)):
        if p == 0:
            if q <= 0:
                return False
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    return t0 < t1


def hits(nodes, links):
    grid = Grid(nodes, len(links) + len(nodes))
    buckets = defaultdict(list)
    rects = {name: shrunk(box) for name, box in nodes.items()}
    for name, r in rects.items():
        if r[0] < r[2] and r[1] < r[3]:
            for c in grid.cells_of_box(*r):
                buckets[c].append(name)
    count = 0
    for a, b in links:
        ax, ay = nodes[a][:2]
        bx, by = nodes[b][:2]
        seen = set()
        for c in grid.cells_of_segment(ax, ay, bx, by):
            for name in buckets.get(c, ()):
                if name in seen or name == a or name == b:
                    continue
                seen.add(name)
                if segment_enters(ax, ay, bx, by, rects[name]):
                    count += 1
    return count


def overlaps(nodes):
    rects = sorted(shrunk(b) for b in nodes.values())
    count = 0
    for i, r in enumerate(rects):
        for s in rects[i + 1:]:
            if s[0] >= r[2]:
                break
            if s[1] < r[3] and r[1] < s[3] and r[0] < r[2] and s[0] < s[2]:
                count += 1
    return count


def measure(path):
    nodes, links = read_plain(path)
    return crossings(nodes, links), hits(nodes, links), overlaps(nodes)


def ratio(ours, theirs):
    if theirs == 0:
        return "-" if ours == 0 else "inf"
    return "%.2f" % (ours / theirs)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: plain_metrics.py MANIFEST")
    rows = []
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            if line.strip():
                name, dot_plain, dot_s, our_plain, our_s = line.rstrip("\n").split("\t")
                rows.append((name, measure(dot_plain), float(dot_s), measure(our_plain), float(our_s)))
    head = "%-22s %10s %10s %6s %6s %4s %4s %8s %8s  %s" % (
        "graph", "cross dot", "cross us", "hits d", "hits u", "ov d", "ov u", "dot s", "us s", "ratios c/h/t")
    print(head)
    print("-" * len(head))
    total = [0, 0, 0, 0, 0, 0, 0.0, 0.0]
    examples = 0
    for name, d, ds, o, os_ in rows:
        print("%-22s %10d %10d %6d %6d %4d %4d %8.3f %8.3f  %s/%s/%s" % (
            name[:22], d[0], o[0], d[1], o[1], d[2], o[2], ds, os_,
            ratio(o[0], d[0]), ratio(o[1], d[1]), ratio(os_, ds)))
        if not name.startswith("random"):
            examples += 1
            for k, v in enumerate((d[0], o[0], d[1], o[1], d[2], o[2], ds, os_)):
                total[k] += v
    print("-" * len(head))
    print("%-22s %10d %10d %6d %6d %4d %4d %8.3f %8.3f  %s/%s/%s" % (
        "sum of %d examples" % examples, total[0], total[1], total[2], total[3], total[4], total[5],
        total[6], total[7], ratio(total[1], total[0]), ratio(total[3], total[2]), ratio(total[7], total[6])))


if __name__ == "__main__":
    main()
