#pragma once

// The layered pipeline run up to a given phase, so each phase's test starts
// from exactly what the phase before it hands on.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LayoutGraphFamilies.h"
#include "layered/LayeredGraph.h"
#include "layered/P1CycleRemoval.h"
#include "layered/P2Layering.h"
#include "layered/P3Ordering.h"

namespace qor::layout::stages {

inline LayeredGraph UpToOrdering(const Graph& graph) {
    const std::vector<Edge> acyclic = BreakCycles(graph);
    return MakeLayeredGraph(graph, acyclic, AssignLayers(graph.boxes.size(), acyclic));
}

inline LayeredGraph UpToCoordinates(const Graph& graph) {
    LayeredGraph layered = UpToOrdering(graph);
    OrderLayers(layered);
    return layered;
}

// The families without directed cycles (self-loops aside).
inline std::vector<families::NamedGraph> AcyclicFamilies() {
    std::vector<families::NamedGraph> all = families::StandardFamilies();
    std::vector<families::NamedGraph> acyclic;
    for (families::NamedGraph& g : all) {
        if (families::IsAcyclic(g.graph.boxes.size(), g.graph.edges)) {
            acyclic.push_back(std::move(g));
        }
    }
    return acyclic;
}

inline std::string FamilyName(const ::testing::TestParamInfo<families::NamedGraph>& info) { return info.param.name; }

}  // namespace qor::layout::stages

// Lets GoogleTest print a family row by its name instead of its bytes.
namespace qor::layout::families {
inline void PrintTo(const NamedGraph& g, std::ostream* os) { *os << g.name; }
}  // namespace qor::layout::families
