/*
 * Answers the view's questions about one node from its application object and the counts and flags
 * set on it.
 */
#include "AppNode.h"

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
    // An incoming summary (side 0) has its one link on its outgoing side, so it answers 0 for side
    // 0 and 1 for side 1.
    if (_Object->IsSummary()) return _Object->Side() == side ? 0 : 1;
    return _Neighbours[side] + (_SummaryShown[side] ? 1 : 0);
}

}  // namespace lumgraph
