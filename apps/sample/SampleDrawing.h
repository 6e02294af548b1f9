#pragma once

#include "QORMdgGraph.h"

class QORDrawSurface;

// What a drawing of the laid-out graph shows, for the report.
struct DrawingFacts {
    int nodes = 0;
    int links = 0;
    int downwardLinks = 0;    // the target box lies wholly below the source box
    int overlappingPairs = 0;
    double width = 0.0;       // the bounding box of all node boxes
    double height = 0.0;
};

// Draws every link as a line between its connectors with a filled arrowhead,
// then every node as a box with its name, and measures the drawing.
DrawingFacts DrawGraph(QORMdgGraph& graph, QORDrawSurface& surface);
