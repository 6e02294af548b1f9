#pragma once

#include "QORLumGraphNodeAdapter.h"
#include "QORMdgGraph.h"
#include "QORUnicodeString.h"

class QORDrawSurface;

// A node of the sample: a named module of a small text editor's build.
class SampleNode : public QORLumGraphNodeAdapter {
public:
    explicit SampleNode(const char* name) : _Name(name) {}
    const QORUnicodeString& GetName() const { return _Name; }

private:
    QORUnicodeString _Name;
};

// Fills graph with the sample network (it has one cycle, so the layered
// layout has something to break) and gives every node a box that fits its
// name in the surface's text metrics.
void BuildSampleGraph(QORMdgGraph& graph, QORDrawSurface& metrics);
