#!/usr/bin/env python3
"""A random DAG in DOT: NODES boxes of 0.75 x 0.5 inches, 1.5 edges per node,
each from a random node to a random later one, from a fixed seed."""

import random
import sys


def main():
    nodes = int(sys.argv[1])
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 2024
    rng = random.Random(seed)
    print("digraph random_%d {" % nodes)
    print('  node [shape=box, fixedsize=true, width=0.75, height=0.5, label=""];')
    for v in range(nodes):
        print("  n%d;" % v)
    for _ in range(nodes * 3 // 2):
        a = rng.randrange(nodes)
        b = rng.randrange(nodes - 1)
        b += 1 if b >= a else 0
        print("  n%d -> n%d;" % (min(a, b), max(a, b)))
    print("}")


if __name__ == "__main__":
    main()
