#pragma once

#include <functional>
#include <vector>

#include "QORClassMacros.h"
#include "QORMdgAlgoLayoutAdapter.h"
#include "QORMdgDirection.h"
#include "QORPlatformExport.h"

// The layered layout, top to bottom unless SetDirection turns it: links
// point down wherever a cycle does not forbid it; connectors go along the top
// and bottom edges, in the order of the far ends of their links. See
// layered/LayeredLayout.h for the phases.
//
// Every link gets a route that passes no box (links that run flat, upward or
// across several layers go around the boxes) and a link with a label size
// gets room for its label; see QORMdgAlgoLayoutAdapter.
//
// A later layout of the same view is stable: nodes that already have points
// keep their order in each layer and, as far as the separations allow, their
// x (see layered/LayeredLayout.h), so adding a node moves few of the others.
class QOR_PLATFORM_EXPORT QORMdgAlgoLayoutSugiyamaAdapter : public QORMdgAlgoLayoutAdapter {
    QOR_DECLARE_CLASS(QORMdgAlgoLayoutSugiyamaAdapter)
public:
    QORMdgAlgoLayoutSugiyamaAdapter() = default;

    // Both in canvas units (view pixels at zoom 1).
    //
    // layerGap: the free vertical band between two consecutive layers, from
    // the bottom of a layer's tallest box to the top of the next layer's
    // tallest box (shorter boxes are centred on their layer's middle line, so
    // their own gap is larger). Every link crosses at least one such band;
    // a wider band makes slanted links steeper and easier to follow, a
    // narrower one keeps a deep graph on screen.
    //
    // nodeGap: the least free horizontal distance between neighbours in a
    // layer, box edge to box edge, so centres are at least half of each width
    // plus nodeGap apart. A link that passes a layer without stopping there
    // reserves a slot of zero width, so it too keeps nodeGap from the boxes
    // beside it; that is the corridor straight lines use to avoid boxes.
    //
    // Defaults 162 and 60, what the base model passes. Zero is allowed (boxes
    // then touch); E_INVALIDARG, keeping the old values, when one is negative.
    // The layout also separates components by nodeGap.
    HRESULT SetValues(long layerGap, long nodeGap);

    // The layer each node must be in, counted from the top, -1 (or any
    // negative number) for a node the layering places; see
    // layered/LayeredLayout.h for how given and free layers meet. A view's
    // bands: the incoming side above the active node, the outgoing side
    // below. An empty function gives no layers.
    void SetNodeLayers(std::function<int(QORIMdgNode*)> layerOf);

    // The layer, in SetNodeLayers' numbers, of the node the view is about,
    // or -1 (any negative number) for none, the default. Links between two
    // nodes of a layer above it then turn in the free band above their
    // layer, clear of the links that run down from that layer to it; those
    // of its own layer and below turn in the band below as they do without.
    void SetFocusLayer(int layer);

    // The way the layers follow each other, top to bottom by default. The
    // layout runs top to bottom on the boxes turned back (QORMdgUnturn: a
    // box's width and height trade places when sideways) and turns what it
    // gives, boxes, routes and labels; the nodes' connectors then take the
    // layered style of that direction (QORMdgArrangeLayeredIn). Gaps and
    // layers keep their meaning along the turned axes: layerGap between
    // layers, whichever way they run, and layer 0 first.
    void SetDirection(QORMdgDirection direction) { _Direction = direction; }
    // What SetDirection gave.
    QORMdgDirection GetDirection() const { return _Direction; }

    // A group of nodes the layout keeps together in a border of its own
    // (see layered/Clusters.h); canvas units.
    struct Cluster {
        int parent = -1;      // the enclosing cluster, a lower index, or -1
        double margin = 8.0;  // between the border and what it holds
        // The label's size; it goes at the top inside the border.
        //@{
        double labelWidth = 0.0;
        double labelHeight = 0.0;
        //@}
        // After DoLayout: the border's top-left corner and size, all 0 for
        // a cluster without nodes.
        //@{
        double x = 0.0;
        double y = 0.0;
        double width = 0.0;
        double height = 0.0;
        //@}
    };

    // The clusters, and the innermost one each node belongs to, an index
    // into them or -1 (an empty function: none). None by default.
    void SetClusters(std::vector<Cluster> clusters, std::function<int(QORIMdgNode*)> clusterOf);
    // The clusters as SetClusters gave them, their borders written by the
    // last DoLayout.
    const std::vector<Cluster>& Clusters() const { return _Clusters; }

protected:
    void RunLayout(qor::layout::Graph& graph) const override;
    int ConnectorStyle() const override;
    int GivenLayer(QORIMdgNode* node) const override;
    int GivenCluster(QORIMdgNode* node) const override;
    bool RoutesLinks() const override;

private:
    double _LayerGap = 162.0;
    double _NodeGap = 60.0;
    std::function<int(QORIMdgNode*)> _LayerOf;
    int _FocusLayer = -1;
    QORMdgDirection _Direction = QORMdgDirection::TopToBottom;
    // Written by the const RunLayout: the borders are its output.
    mutable std::vector<Cluster> _Clusters;
    std::function<int(QORIMdgNode*)> _ClusterOf;
};
