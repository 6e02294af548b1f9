#pragma once

#include <cstdint>

#include "QORClassMacros.h"
#include "QORILumGraphNode.h"
#include "QORLumExport.h"
#include "QORMdgNodeAdapter.h"
#include "QORUnicodeString.h"

class QORPixelImage;

// Base of the application's node classes: a graph-library node with a cached
// expanded state per direction, hit zones for the two expand buttons, and the
// default answers for GetImage and ConnectedNodesCount. It does not offer
// QORILumGraphNode itself; a derived class does (see QORILumGraphNode.h) and
// supplies GetIcon and GetIconMask.
class QORLUM_EXPORT QORLumGraphNodeAdapter : public QORMdgNodeAdapter {
    QOR_DECLARE_CLASS(QORLumGraphNodeAdapter)
public:
    // Incoming (0) or outgoing (1), as QORILumGraphNode has it.
    using GraphDirection = QORILumGraphNode::GraphDirection;

    QORLumGraphNodeAdapter();
    ~QORLumGraphNodeAdapter() override;

    // Resets _CachedValue, _CachedText and the expanded state, then the base.
    HRESULT Initialize() override;
    // Resets the expanded state, then the base.
    HRESULT Disconnect() override;
    // The base's box test; outside the box, the 10 x 10 squares (bounds
    // included) of the expand buttons of the directions not expanded, centred
    // where QORLumButtonCentre puts them for the node's direction: in the
    // top-to-bottom one, one unit right of the box's middle, on the top edge
    // (incoming) and one unit below the bottom edge (outgoing).
    int IncludeCoords(double x, double y) const override;

    // Always null.
    virtual QORPixelImage* GetImage();
    // 1 when as many links are attached on that side as ConnectedNodesCount
    // says; worked out once, then kept until Initialize or Disconnect.
    virtual unsigned char IsExpanded(GraphDirection direction);
    // The node's neighbours on that side: by default the links attached there
    // now. A class overrides it with its application object's real count.
    virtual int ConnectedNodesCount(GraphDirection direction);

protected:
    QORUnicodeString _CachedText;  // for derived classes; Initialize empties it
    std::int64_t _CachedValue;     // for derived classes; Initialize sets it to -1
    // Per direction (0 incoming, 1 outgoing): -1 undetermined, 0 not
    // expanded, 1 expanded. Mutable: the const hit test may work it out.
    mutable std::int32_t _ExpandedCache[2];

private:
    void ResetExpanded() const;
};
