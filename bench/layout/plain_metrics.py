#!/usr/bin/env python3
"""Drawing metrics of Graphviz plain files, side by side with dot.

Reads a manifest of tab-separated rows: group, name, dot's plain file, dot's
seconds, our plain file, our seconds; prints a table per group with its rows,
their sums, and the ratios to dot (crossings, hits, time; width and area,
the boxes' bounding box, as geometric means and worst rows).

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


def bounds(nodes):
    """Width and height of the boxes' bounding box, in points."""
    if not nodes:
        return 0.0, 0.0
    x1 = min(x - w / 2 for x, y, w, h in nodes.values())
    x2 = max(x + w / 2 for x, y, w, h in nodes.values())
    y1 = min(y - h / 2 for x, y, w, h in nodes.values())
    y2 = max(y + h / 2 for x, y, w, h in nodes.values())
    return x2 - x1, y2 - y1


def measure(path):
    nodes, links = read_plain(path)
    width, height = bounds(nodes)
    return {"cross": crossings(nodes, links), "hits": hits(nodes, links), "over": overlaps(nodes),
            "width": width, "area": width * height, "nodes": len(nodes)}


def ratio(ours, theirs):
    if theirs == 0:
        return "-" if ours == 0 else "inf"
    return "%.2f" % (ours / theirs)


def geomean(values):
    values = [v for v in values if v > 0]
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


HEAD = "%-22s %9s %9s %6s %6s %4s %4s %9s %9s %5s %8s %8s  %s" % (
    "graph", "cross dot", "cross us", "hits d", "hits u", "ov d", "ov u", "width d", "width u", "area",
    "dot s", "us s", "ratios c/h/t")


def line(name, d, o, ds, os_):
    return "%-22s %9d %9d %6d %6d %4d %4d %9.0f %9.0f %5s %8.3f %8.3f  %s/%s/%s" % (
        name[:22], d["cross"], o["cross"], d["hits"], o["hits"], d["over"], o["over"], d["width"], o["width"],
        ratio(o["area"], d["area"]), ds, os_, ratio(o["cross"], d["cross"]), ratio(o["hits"], d["hits"]),
        ratio(os_, ds))


def table(group, rows):
    """One group's rows, then its sums and the figures its goals are set in."""
    print()
    print(group)
    print(HEAD)
    print("-" * len(HEAD))
    for name, d, ds, o, os_ in rows:
        print(line(name, d, o, ds, os_))
    print("-" * len(HEAD))
    keys = ("cross", "hits", "over", "width", "area")
    total_d = {k: sum(r[1][k] for r in rows) for k in keys}
    total_o = {k: sum(r[3][k] for r in rows) for k in keys}
    print(line("sum of %d" % len(rows), total_d, total_o, sum(r[2] for r in rows), sum(r[4] for r in rows)))
    cross = [r[3]["cross"] / r[1]["cross"] for r in rows if r[1]["cross"] > 0]
    widths = [r[3]["width"] / r[1]["width"] for r in rows if r[1]["width"] > 0]
    areas = [r[3]["area"] / r[1]["area"] for r in rows if r[1]["area"] > 0]
    large = [r for r in rows if r[1]["nodes"] >= 500]
    print("crossings: sum %s of dot's, worst row %s" % (
        ratio(total_o["cross"], total_d["cross"]), "%.2f" % max(cross) if cross else "-"))
    print("width: geometric mean %.2f of dot's, worst %.2f; area: geometric mean %.2f, worst %.2f" % (
        geomean(widths), max(widths, default=float("nan")), geomean(areas), max(areas, default=float("nan"))))
    if large:
        def share(ours, theirs):
            return ours / theirs if theirs else (math.inf if ours else 0.0)
        print("graphs of 500 nodes or more: worst width %.2f, worst area %.2f, worst hits %.2f of dot's" % (
            max(share(r[3]["width"], r[1]["width"]) for r in large),
            max(share(r[3]["area"], r[1]["area"]) for r in large),
            max(share(r[3]["hits"], r[1]["hits"]) for r in large)))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: plain_metrics.py MANIFEST")
    groups = {}
    with open(sys.argv[1], encoding="utf-8") as f:
        for row in f:
            if row.strip():
                group, name, dot_plain, dot_s, our_plain, our_s = row.rstrip("\n").split("\t")
                groups.setdefault(group, []).append(
                    (name, measure(dot_plain), float(dot_s), measure(our_plain), float(our_s)))
    for group, rows in groups.items():
        table(group, rows)


if __name__ == "__main__":
    main()
