#pragma once

#include <string>

namespace lumgraph {

class AppModel;

// The objects the model shows now and the graph's links among them, as a
// DOT digraph: each node named by its object's id and labelled with its
// lines, each link labelled with its name where it has one. Summaries are
// left out: they stand for objects that are not shown.
std::string NeighbourhoodDot(AppModel& model);

}  // namespace lumgraph
