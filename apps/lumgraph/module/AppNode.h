#pragma once

#include "AppObject.h"
#include "QORLumGraphNodeAdapter.h"

namespace lumgraph {

// A displayed object. It offers QORILumGraphNode through its tie; its icon
// follows the object's kind, and ConnectedNodesCount gives the object's real
// number of neighbours on each side, so the view shows an expand button
// wherever the graph holds more than is displayed.
class AppNode : public QORLumGraphNodeAdapter {
    QOR_DECLARE_CLASS(AppNode)
public:
    explicit AppNode(const AppObject_var& object);

    QORBaseUnknown_var GetUnderlyingObject() override;
    QORUnicodeString GetIcon();
    QORUnicodeString GetIconMask(int& x, int& y);
    int ConnectedNodesCount(GraphDirection direction) override;

    const AppObject_var& Object() const { return _Object; }

private:
    AppObject_var _Object;
};
using AppNode_var = QORVar<AppNode>;

// The number of distinct objects at the other end of an object's links on
// one side (0 incoming, otherwise outgoing): the view links each pair once.
int DistinctNeighbours(const SourceGraph& graph, std::size_t object, int direction);

}  // namespace lumgraph
