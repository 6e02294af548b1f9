#pragma once

#include "AppObject.h"
#include "QORLumGraphNodeAdapter.h"

namespace lumgraph {

// A displayed object, or the summary of an object's side. It offers
// QORILumGraphNode through its tie; its icon follows the object's kind, and
// ConnectedNodesCount gives the object's number of neighbours on each side
// that the model's filters leave (and one for a summary shown there, which
// has a link of its own), so the view shows an expand button wherever the
// graph holds more than is displayed. A summary counts just its link to its object.
class AppNode : public QORLumGraphNodeAdapter {
    QOR_DECLARE_CLASS(AppNode)
public:
    explicit AppNode(const AppObject_var& object);

    QORBaseUnknown_var GetUnderlyingObject() override;
    QORUnicodeString GetIcon();
    QORUnicodeString GetIconMask(int& x, int& y);
    int ConnectedNodesCount(GraphDirection direction) override;

    const AppObject_var& Object() const { return _Object; }
    void SetSummaryShown(int side, bool shown) { _SummaryShown[side == 0 ? 0 : 1] = shown; }
    // The distinct objects not hidden at the other end of the object's links
    // on a side (0 incoming, otherwise outgoing), as the model counts them:
    // the view links each pair once.
    void SetNeighbourCount(int side, int count) { _Neighbours[side == 0 ? 0 : 1] = count; }

private:
    AppObject_var _Object;
    bool _SummaryShown[2] = {false, false};
    int _Neighbours[2] = {0, 0};
};
using AppNode_var = QORVar<AppNode>;

}  // namespace lumgraph
