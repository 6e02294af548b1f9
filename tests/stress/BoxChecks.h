/*
 * Reads each node's corners into a StressBox by value, then judges the boxes in two passes, one
 * over every node for size and one over random pairs for overlap. Sampling keeps the cost down,
 * since comparing all pairs of 100000 nodes would take about five billion tests.
 */
#pragma once

// Box reads and a sampled overlap check for laid-out nodes.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "QORIMdgNode.h"

struct StressBox {
    bool set = false;
    QORMathPoint2D topLeft;
    QORMathPoint2D bottomRight;
};

inline StressBox BoxOf(QORIMdgNode* node) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    StressBox box;
    if (!p1 || !p2) return box;
    box.set = true;
    box.topLeft = *p1;
    box.bottomRight = *p2;
    return box;
}

inline bool Overlap(const StressBox& a, const StressBox& b) {
    // The comparisons are strict, so boxes that only share an edge are apart: x ranges 0 to 80 and
    // 80 to 160 fail at 80 < 80.
    return a.topLeft.x < b.bottomRight.x && b.topLeft.x < a.bottomRight.x && a.topLeft.y < b.bottomRight.y &&
           b.topLeft.y < a.bottomRight.y;
}

// Every node has a box of positive size, and no two of `pairs` random
// pairs of distinct nodes overlap.
template <class NodeVar>
void ExpectBoxesSetAndApart(const std::vector<NodeVar>& nodes, int pairs, unsigned seed) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const StressBox box = BoxOf(nodes[i].get());
        // Written as a negated > so that a NaN corner fails too.
        if (!box.set || !(box.bottomRight.x > box.topLeft.x) || !(box.bottomRight.y > box.topLeft.y)) {
            ADD_FAILURE() << "node " << i << " has no box of positive size";
            return;
        }
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> any(0, nodes.size() - 1);
    for (int k = 0; k < pairs; ++k) {
        const std::size_t i = any(random);
        const std::size_t j = any(random);
        // An equal pair is skipped, not redrawn, so slightly fewer than `pairs` comparisons may
        // run.
        if (i == j) continue;
        if (Overlap(BoxOf(nodes[i].get()), BoxOf(nodes[j].get()))) {
            ADD_FAILURE() << "nodes " << i << " and " << j << " overlap";
            return;
        }
    }
}
