#pragma once

// Graph families and start positions for the force-directed layout's tests and
// benchmark, on top of the shared families in LayoutGraphFamilies.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LayoutGraph.h"
#include "LayoutGraphFamilies.h"

namespace qor::layout::families {

// rows x columns boxes, each linked to its right and lower neighbour.
inline Graph Grid(std::size_t rows, std::size_t columns, double width = 40.0, double height = 20.0) {
    Graph g = Boxes(rows * columns, width, height);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            const std::size_t v = r * columns + c;
            if (c + 1 < columns) g.edges.push_back(Edge{v, v + 1});
            if (r + 1 < rows) g.edges.push_back(Edge{v, v + columns});
        }
    return g;
}

// Node 0 linked to every other node.
inline Graph Star(std::size_t count) {
    Graph g = Boxes(count);
    for (std::size_t v = 1; v < count; ++v) g.edges.push_back(Edge{0, v});
    return g;
}

// A connected sparse graph: a random tree plus extraPerNode * count random
// links, the shape of a typical network to lay out.
inline Graph RandomConnected(std::size_t count, double extraPerNode, std::uint64_t seed) {
    Graph g = RandomTree(count, seed);
    SeededRandom random(seed ^ 0x5DEECE66DULL);
    const auto extra = static_cast<std::size_t>(extraPerNode * static_cast<double>(count));
    for (std::size_t i = 0; count > 1 && i < extra; ++i)
        g.edges.push_back(Edge{random.Below(count), random.Below(count)});
    return g;
}

// The shared families plus the shapes the force-directed layout cares about.
inline std::vector<NamedGraph> ForceFamilies() {
    std::vector<NamedGraph> all = StandardFamilies();
    all.push_back({"Grid", Grid(7, 9)});
    all.push_back({"GridSized", WithRandomSizes(Grid(6, 6), 51)});
    all.push_back({"Star", Star(70)});
    all.push_back({"RandomConnected", Shuffled(RandomConnected(150, 0.5, 61), 62)});
    all.push_back(
        {"ManyComponents", DisjointUnion(DisjointUnion(Grid(3, 4), Star(6)), DisjointUnion(Cycle(5), Boxes(7)))});
    return all;
}

// Start positions, as a caller may leave them. Each returns the graph with
// x, y and placed set and sizes unchanged.
struct NamedStart {
    std::string name;
    Graph (*apply)(Graph);
};

inline Graph Unplaced(Graph g) {
    for (Box& b : g.boxes) b = Box{b.width, b.height};
    return g;
}

inline Graph AllAtOnePoint(Graph g) {
    for (Box& b : g.boxes) b = Box{b.width, b.height, 300.0, 200.0, true};
    return g;
}

// The trap: every box seeded on one diagonal, 20 units apart, and marked placed.
inline Graph Diagonal(Graph g) {
    for (std::size_t i = 0; i < g.boxes.size(); ++i) {
        const double at = 20.0 * static_cast<double>(i + 1);
        g.boxes[i] = Box{g.boxes[i].width, g.boxes[i].height, at, at, true};
    }
    return g;
}

// Uniform points in a square of side about 150 per box row, all placed.
inline Graph Scattered(Graph g) {
    SeededRandom random(7);
    double side = 150.0;
    while (side * side < 150.0 * 150.0 * static_cast<double>(g.boxes.size())) side *= 1.5;
    for (Box& b : g.boxes) b = Box{b.width, b.height, random.Between(0, side), random.Between(0, side), true};
    return g;
}

// Scattered, but only every other box keeps its point.
inline Graph HalfPlaced(Graph g) {
    g = Scattered(g);
    for (std::size_t i = 1; i < g.boxes.size(); i += 2) g.boxes[i].placed = false;
    return g;
}

inline std::vector<NamedStart> Starts() {
    return {{"Unplaced", Unplaced},
            {"AllAtOnePoint", AllAtOnePoint},
            {"Diagonal", Diagonal},
            {"Scattered", Scattered},
            {"HalfPlaced", HalfPlaced}};
}

}  // namespace qor::layout::families
