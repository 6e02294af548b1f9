#include "AppNode.h"

#include <unordered_set>

#include "KindIcons.h"
#include "TIEQORILumGraphNode.h"

namespace lumgraph {

QOR_IMPLEMENT_CLASS(AppNode, QORLumGraphNodeAdapter, "lumgraph")
QOR_TIE_INTERFACE(QORILumGraphNode, AppNode);

AppNode::AppNode(const AppObject_var& object) : _Object(object) {}

QORBaseUnknown_var AppNode::GetUnderlyingObject() { return QORBaseUnknown_var(_Object.get()); }

QORUnicodeString AppNode::GetIcon() {
    return _Object->IsSummary() ? QORUnicodeString() : KindIconName(_Object->Source().kind);
}

QORUnicodeString AppNode::GetIconMask(int& x, int& y) {
    x = 0;
    y = 0;
    return QORUnicodeString();
}

int AppNode::ConnectedNodesCount(GraphDirection direction) {
    const int side = direction == 0 ? 0 : 1;
    if (_Object->IsSummary()) return _Object->Side() == side ? 0 : 1;
    return DistinctNeighbours(_Object->Graph(), _Object->Index(), direction) + (_SummaryShown[side] ? 1 : 0);
}

int DistinctNeighbours(const SourceGraph& graph, std::size_t object, int direction) {
    std::unordered_set<std::size_t> others;
    if (direction == 0) {
        for (const std::size_t link : graph.Incoming(object)) others.insert(graph.Link(link).from);
    } else {
        for (const std::size_t link : graph.Outgoing(object)) others.insert(graph.Link(link).to);
    }
    return static_cast<int>(others.size());
}

}  // namespace lumgraph
