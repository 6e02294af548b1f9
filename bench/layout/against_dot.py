#!/usr/bin/env python3
"""Random DAGs laid out again by a lumgraph build, against dot's drawings of
an earlier compare_layered.sh run: for tuning, without running dot again.

Usage: against_dot.py LUMGRAPH WORKDIR SIZE:FIRST-LAST ... [--jobs N]

WORKDIR is the work directory of a compare_layered.sh run that covered the
sizes and seeds asked for (its randomN-S.gv graphs and dot's plain files);
dot's measures are kept there in dot_measures.json after the first use. Our
plain files go to WORKDIR/again/. Per size: crossings, hits and width summed
over the seeds against dot's (plain_metrics.py), the worst seed's
crossings, and each seed's. No times: the layouts run N at once (default 6).
"""

import json
import os
import subprocess
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plain_metrics  # noqa: E402


def dot_plain(work, size, seed):
    return os.path.join(work, "random_%d_random%d_seed_%d.dot.plain" % (size, size, seed))


def measure_dot(args):
    work, size, seed = args
    return "%d-%d" % (size, seed), plain_metrics.measure(dot_plain(work, size, seed))


def measure_ours(args):
    lumgraph, work, size, seed = args
    out = os.path.join(work, "again", "random%d-%d.plain" % (size, seed))
    graph = os.path.join(work, "random%d-%d.gv" % (size, seed))
    subprocess.run([lumgraph, "layout", graph, "--algorithm", "layered", "--node-gap", "18", "--layer-gap", "36",
                    "-o", out], check=True)
    return "%d-%d" % (size, seed), plain_metrics.measure(out)


def parse_range(spec):
    try:
        size, seeds = spec.split(":")
        first, last = (int(s) for s in seeds.split("-"))
        return int(size), range(first, last + 1)
    except ValueError:
        sys.exit("against_dot.py: '%s' is not SIZE:FIRST-LAST" % spec)


def main():
    args = sys.argv[1:]
    jobs = 6
    if "--jobs" in args:
        i = args.index("--jobs")
        jobs = int(args[i + 1])
        del args[i:i + 2]
    if len(args) < 3:
        sys.exit("usage: against_dot.py LUMGRAPH WORKDIR SIZE:FIRST-LAST ... [--jobs N]")
    lumgraph, work = args[0], args[1]
    wanted = [(size, seed) for spec in args[2:] for size, seeds in [parse_range(spec)] for seed in seeds]
    for size, seed in wanted:
        if not os.path.exists(dot_plain(work, size, seed)):
            sys.exit("against_dot.py: %s has no dot drawing of random%d seed %d" % (work, size, seed))
    os.makedirs(os.path.join(work, "again"), exist_ok=True)
    cache_path = os.path.join(work, "dot_measures.json")
    cache = {}
    if os.path.exists(cache_path):
        with open(cache_path, encoding="utf-8") as f:
            cache = json.load(f)
    with Pool(jobs) as pool:
        missing = [(work, size, seed) for size, seed in wanted if "%d-%d" % (size, seed) not in cache]
        cache.update(dict(pool.map(measure_dot, missing)))
        ours = dict(pool.map(measure_ours, [(lumgraph, work, size, seed) for size, seed in wanted]))
    with open(cache_path, "w", encoding="utf-8") as f:
        json.dump(cache, f)
    for size in dict.fromkeys(size for size, _ in wanted):
        seeds = [seed for s, seed in wanted if s == size]
        pairs = [(seed, cache["%d-%d" % (size, seed)], ours["%d-%d" % (size, seed)]) for seed in seeds]
        share = {k: sum(o[k] for _, _, o in pairs) / sum(d[k] for _, d, _ in pairs) for k in ("cross", "hits", "width")}
        worst = max((o["cross"] / d["cross"], seed) for seed, d, o in pairs)
        overlaps = sum(o["over"] for _, _, o in pairs)
        print("random %d, seeds %d-%d: crossings %.3f, worst seed %.3f (seed %d), hits %.3f, width %.3f, overlaps %d"
              % (size, seeds[0], seeds[-1], share["cross"], worst[0], worst[1], share["hits"], share["width"],
                 overlaps))
        print("   " + " ".join("%d:%.2f" % (seed, o["cross"] / d["cross"]) for seed, d, o in pairs))


if __name__ == "__main__":
    main()
