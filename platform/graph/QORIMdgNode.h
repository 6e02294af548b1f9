#pragma once

#include <iosfwd>

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORHResult.h"
#include "QORIMdgConnector.h"
#include "QORListVal.h"
#include "QORMathPoint2D.h"
#include "QORMdgDirection.h"
#include "QORPlatformExport.h"
#include "QORVar.h"

class QORIMdgGraphManager;

// How ArrangeConnectors places a node's connectors on its box.
inline constexpr int QORMdgArrangeAsBefore = 0;     // the style last chosen (centre lines until one is)
inline constexpr int QORMdgArrangeLayered = 1;      // outgoing along the bottom edge, incoming along the top
inline constexpr int QORMdgArrangeCentreLines = 2;  // where the line between the two box centres leaves the box
// The layered style turned to run another way (QORMdgDirection): left to
// right puts the incoming ends along the left edge and the outgoing along the
// right, bottom to top and right to left mirror those two.
//@{
inline constexpr int QORMdgArrangeLayeredLeftToRight = 3;
inline constexpr int QORMdgArrangeLayeredBottomToTop = 4;
inline constexpr int QORMdgArrangeLayeredRightToLeft = 5;
//@}
// The layered style that runs in direction.
inline int QORMdgArrangeLayeredIn(QORMdgDirection direction) {
    switch (direction) {
        case QORMdgDirection::TopToBottom: return QORMdgArrangeLayered;
        case QORMdgDirection::LeftToRight: return QORMdgArrangeLayeredLeftToRight;
        case QORMdgDirection::BottomToTop: return QORMdgArrangeLayeredBottomToTop;
        case QORMdgDirection::RightToLeft: return QORMdgArrangeLayeredRightToLeft;
    }
    return QORMdgArrangeLayered;
}

// What IncludeCoords answers for a point in the box.
inline constexpr int QORMdgInsideBox = 1;
inline constexpr int QORMdgOnBoxBorder = 2;

// A node of a multi-directed graph: a box (two corners, canvas units, y
// downward) and the connectors of the links attached to it.
//
// The list getters empty the list they are given, then fill it with counted
// handles, in the order the connectors were attached.
class QOR_PLATFORM_EXPORT QORIMdgNode : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIMdgNode)
public:
    // The manager that holds the node, with one reference for the caller, or
    // null (E_FAIL) for a node that belongs to none.
    virtual HRESULT GetGraphManager(QORIMdgGraphManager*& manager) = 0;
    // 1 after Initialize, until Disconnect.
    virtual unsigned char IsInitialized() const = 0;
    // Called once on a new node before it is used.
    virtual HRESULT Initialize() = 0;
    // Detaches the node from its links: each link's connectors leave both of
    // their nodes, so the links and the neighbours no longer list each other.
    virtual HRESULT Disconnect() = 0;

    // Sets the box by its top-left and bottom-right corners, canvas units.
    virtual HRESULT SetPoints(const QORMathPoint2D& topLeft, const QORMathPoint2D& bottomRight) = 0;
    // p1 and p2 point to the stored top-left and bottom-right corners, or are
    // null (E_FAIL) while the box is unset; p3 is left as it is.
    virtual HRESULT GetPoints(QORMathPoint2D*& p1, QORMathPoint2D*& p2, QORMathPoint2D*& p3) = 0;
    // The box outline as its four corners, clockwise from the top-left one;
    // each corner and the next (the last and the first) bound one edge.
    virtual HRESULT GetBoundingLines(QORMathPoint2D corners[4]) const = 0;
    // Nonzero when (x, y) lies in the box: QORMdgInsideBox strictly inside,
    // QORMdgOnBoxBorder on an edge (a caller may treat the border apart, as
    // for resizing). 0 outside, while the box is unset, and for NaN coordinates.
    virtual int IncludeCoords(double x, double y) const = 0;

    // Attaches a link end to this node: the link and the node at its other end
    // then appear in this node's lists. E_FAIL when the connector already
    // belongs to another node, S_FALSE when it is already attached here.
    virtual HRESULT AddConnector(QORIMdgConnector* connector) = 0;
    // E_FAIL when the connector is not attached here.
    virtual HRESULT RemoveConnector(QORIMdgConnector* connector) = 0;
    // Every attached connector.
    virtual HRESULT GetConnectors(QORListValQORBaseUnknown_var& connectors) = 0;
    // Each attached link once (a self-loop too).
    virtual HRESULT GetConnectedLinks(QORListValQORBaseUnknown_var& links) = 0;
    // Each neighbour once, either direction; ends attached to no node are skipped.
    virtual HRESULT GetConnectedNodes(QORListValQORBaseUnknown_var& nodes) = 0;
    // Places the connectors on the box in a QORMdgArrange... style; `data` is
    // not read. S_FALSE, with nothing placed, while the box is unset.
    virtual HRESULT ArrangeConnectors(int mode, void* data) = 0;
    // Neighbours at the source ends of the incoming links, each once.
    virtual HRESULT GetIncomingNodes(QORListValQORBaseUnknown_var& nodes) = 0;
    // Neighbours at the target ends of the outgoing links, each once.
    virtual HRESULT GetOutgoingNodes(QORListValQORBaseUnknown_var& nodes) = 0;
    // Links whose target end is attached here, one entry per link.
    virtual HRESULT GetIncomingLinks(QORListValQORBaseUnknown_var& links) = 0;
    // Links whose source end is attached here, one entry per link.
    virtual HRESULT GetOutgoingLinks(QORListValQORBaseUnknown_var& links) = 0;
    // A readable description (box, links), for diagnostics.
    virtual void Dump(std::ostream& out) const = 0;
    // The application object behind the node, or a null handle.
    virtual QORBaseUnknown_var GetUnderlyingObject() = 0;
};

using QORIMdgNode_var = QORVar<QORIMdgNode>;

// {BF1C5BF8-42E3-493B-80DD-14AB4002C3FB}
QOR_PLATFORM_EXPORT extern const IID IID_QORIMdgNode;
