#pragma once

// A viewer's neighbourhood as it was handed to the layered layout: 26 boxes
// given band 0 above one hub in band 1, linked among themselves (flat) and to
// the hub, most links labelled. Its flat links all turn in the one channel
// below band 0, which is what once spread band 0 over a hundred thousand
// units.

#include <cstddef>

#include "LayoutGraph.h"

namespace qor::layout::neighbourhoods {

// With `labels` false every label's size is 0.
inline Graph BandsAroundAHub(bool labels) {
    struct BoxRow {
        double width, height;
        int layer;
    };
    struct EdgeRow {
        std::size_t from, to;
        double labelWidth, labelHeight;
    };
    static constexpr BoxRow kBoxes[] = {
        {69, 41, 0}, {127, 41, 1}, {127, 41, 0}, {89, 41, 0}, {122, 41, 0}, {139, 41, 0}, {131, 41, 0},
        {131, 41, 0}, {147, 41, 0}, {147, 41, 0}, {139, 41, 0}, {93, 41, 0}, {88, 41, 0}, {174, 41, 0},
        {102, 41, 0}, {139, 41, 0}, {87, 41, 0}, {135, 41, 0}, {82, 41, 0}, {96, 41, 0}, {167, 41, 0},
        {167, 41, 0}, {127, 41, 0}, {135, 41, 0}, {90, 41, 0}, {108, 41, 0}, {107, 26, 0}
    };
    static constexpr EdgeRow kEdges[] = {
        {1, 5, 59, 16}, {26, 1, 0, 0}, {5, 1, 59, 16}, {15, 1, 59, 16}, {15, 5, 59, 16}, {25, 1, 59, 16},
        {6, 1, 59, 16}, {6, 14, 59, 16}, {6, 25, 59, 16}, {17, 1, 59, 16}, {17, 18, 59, 16}, {8, 1, 59, 16},
        {8, 3, 59, 16}, {8, 4, 59, 16}, {8, 6, 59, 16}, {8, 17, 59, 16}, {8, 19, 59, 16}, {9, 1, 59, 16},
        {9, 3, 59, 16}, {9, 4, 59, 16}, {9, 6, 59, 16}, {9, 8, 59, 16}, {9, 17, 59, 16}, {9, 19, 59, 16},
        {10, 1, 59, 16}, {10, 3, 59, 16}, {10, 4, 59, 16}, {10, 6, 59, 16}, {10, 17, 59, 16}, {10, 19, 59, 16},
        {13, 0, 82, 16}, {13, 1, 59, 16}, {13, 4, 59, 16}, {13, 5, 59, 16}, {13, 12, 59, 16}, {13, 17, 59, 16},
        {13, 19, 59, 16}, {13, 20, 59, 16}, {13, 25, 59, 16}, {2, 1, 59, 16}, {14, 1, 59, 16}, {16, 1, 59, 16},
        {18, 1, 59, 16}, {20, 1, 59, 16}, {20, 12, 59, 16}, {20, 25, 59, 16}, {21, 1, 59, 16}, {3, 1, 59, 16},
        {3, 4, 59, 16}, {3, 17, 59, 16}, {3, 18, 59, 16}, {3, 19, 59, 16}, {3, 25, 59, 16}, {22, 1, 59, 16},
        {22, 5, 59, 16}, {22, 11, 59, 16}, {22, 14, 59, 16}, {22, 15, 59, 16}, {22, 20, 59, 16}, {22, 21, 59, 16},
        {22, 25, 59, 16}, {23, 1, 82, 16}, {23, 12, 82, 16}, {23, 14, 82, 16}, {23, 21, 82, 16}, {0, 1, 82, 16},
        {0, 12, 82, 16}, {0, 14, 82, 16}, {0, 21, 82, 16}, {0, 25, 82, 16}, {11, 1, 59, 16}, {11, 5, 59, 16},
        {11, 15, 59, 16}, {11, 16, 59, 16}, {11, 20, 59, 16}, {11, 25, 59, 16}, {24, 1, 59, 16}, {24, 4, 59, 16},
        {24, 17, 59, 16}, {24, 18, 59, 16}, {24, 19, 59, 16}, {4, 1, 59, 16}, {19, 1, 59, 16}, {19, 17, 59, 16},
        {7, 1, 59, 16}, {7, 17, 59, 16}, {7, 18, 59, 16}, {7, 19, 59, 16}, {12, 1, 59, 16}
    };
    Graph g;
    for (const BoxRow& b : kBoxes) {
        Box box{b.width, b.height};
        box.layer = b.layer;
        g.boxes.push_back(box);
    }
    for (const EdgeRow& e : kEdges) {
        Edge edge{e.from, e.to};
        if (labels) {
            edge.labelWidth = e.labelWidth;
            edge.labelHeight = e.labelHeight;
        }
        g.edges.push_back(edge);
    }
    return g;
}

}  // namespace qor::layout::neighbourhoods
