#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORHResult.h"
#include "QORMathPoint2D.h"
#include "QORPlatformExport.h"
#include "QORVar.h"

class QORIMdgNode;
class QORIMdgLink;

// The two ends of a link.
inline constexpr int QORMdgFrom = 0;  // the source: the link is outgoing for the node at this end
inline constexpr int QORMdgTo = 1;    // the target: the link is incoming for the node at this end

// One end of a link, attached to at most one node.
//
// Ownership: the link holds its two connectors and a node holds the
// connectors attached to it (counted handles). A connector points back to its
// node and its link without a reference; each side clears that pointer before
// it goes away (a node when it dies or lets the connector go, a link when it
// dies), so the pointers never dangle.
class QOR_PLATFORM_EXPORT QORIMdgConnector : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIMdgConnector)
public:
    // The node this end is attached to, with one reference for the caller;
    // null (and E_FAIL) when the connector is attached to none.
    virtual HRESULT GetOwnerNode(QORIMdgNode*& node) = 0;
    // Where the link's line ends, in canvas units, or null (and E_FAIL) before
    // the owner placed it. The pointer stays valid while the connector lives.
    virtual HRESULT GetPosition(QORMathPoint2D*& point) = 0;
    // Places the end (canvas units); what the owner's ArrangeConnectors does.
    virtual HRESULT SetPosition(const QORMathPoint2D& point) = 0;
    // The link this is an end of, with one reference for the caller, or null.
    virtual HRESULT GetLink(QORIMdgLink*& link) = 0;
    // QORMdgFrom or QORMdgTo.
    virtual int GetEnd() const = 0;
    // Bookkeeping of QORIMdgNode::AddConnector and RemoveConnector: records
    // the owner without a reference (null detaches) and forgets the position,
    // which belonged to the old owner's box.
    virtual HRESULT SetOwnerNode(QORIMdgNode* node) = 0;
};

using QORIMdgConnector_var = QORVar<QORIMdgConnector>;

// {59FB54BA-71D3-4561-A06C-6009E704DB12}
QOR_PLATFORM_EXPORT extern const IID IID_QORIMdgConnector;
