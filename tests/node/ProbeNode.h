#pragma once

// A node class for the adapter tests: its application object has a chosen
// number of neighbours per direction, and it records every direction that
// ConnectedNodesCount was asked for.

#include <vector>

#include "QORLumGraphNodeAdapter.h"
#include "QORMdgGraph.h"

class ProbeNode : public QORLumGraphNodeAdapter {
    QOR_DECLARE_CLASS(ProbeNode)
public:
    static constexpr int kDefaultCount = -1;  // answer with the adapter's own count

    int ConnectedNodesCount(GraphDirection direction) override {
        asked.push_back(direction);
        const int count = counts[direction == 0 ? 0 : 1];
        return count == kDefaultCount ? QORLumGraphNodeAdapter::ConnectedNodesCount(direction) : count;
    }

    std::int32_t Cell(int i) const { return _ExpandedCache[i]; }
    QORUnicodeString& CachedText() { return _CachedText; }
    std::int64_t& CachedValue() { return _CachedValue; }

    int counts[2] = {kDefaultCount, kDefaultCount};
    std::vector<int> asked;
};

// A probe node in a graph, with the box (100, 100)-(200, 140), and links to
// and from plain neighbours.
struct ProbeGraph {
    ProbeGraph() {
        graph->AddNode(probe);
        probe->SetPoints(QORMathPoint2D(100, 100), QORMathPoint2D(200, 140));
    }
    void AddLinks(int incoming, int outgoing) {
        for (int i = 0; i < incoming + outgoing; ++i) {
            const auto other = QORIMdgNode_var::Adopt(new QORMdgNodeAdapter);
            graph->AddNode(other);
            if (i < incoming) {
                graph->AddLink(other, probe.get(), "in");
            } else {
                graph->AddLink(probe.get(), other, "out");
            }
        }
    }

    QORVar<QORMdgGraph> graph = QORVar<QORMdgGraph>::Adopt(new QORMdgGraph);
    QORVar<ProbeNode> probe = QORVar<ProbeNode>::Adopt(new ProbeNode);
};
