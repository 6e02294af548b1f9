#pragma once

#include <vector>

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORHResult.h"
#include "QORIMdgConnector.h"
#include "QORMathPoint2D.h"
#include "QORPlatformExport.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORIMdgNode;

// A directed link between two nodes, one connector at each end.
class QOR_PLATFORM_EXPORT QORIMdgLink : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIMdgLink)
public:
    // Called once on a new link, before its connectors are used: makes them.
    virtual HRESULT Initialize() = 0;
    // Detaches both connectors from their nodes, so that neither node lists
    // the link or the other node any more. The link keeps its connectors.
    virtual HRESULT Disconnect() = 0;
    // The connector at end QORMdgFrom or QORMdgTo, with one reference for the
    // caller; null before Initialize (E_FAIL) or for another end (E_INVALIDARG).
    virtual HRESULT GetConnector(int end, QORIMdgConnector*& connector) = 0;
    // The node attached at that end, with one reference for the caller, or
    // null (E_FAIL) when that end is attached to no node.
    virtual HRESULT GetNode(int end, QORIMdgNode*& node) = 0;
    // 1 for a link that is followed when the neighbourhood is walked.
    virtual unsigned char IsActivated() const = 0;
    // The link's name; empty for a link that has none.
    virtual QORUnicodeString GetName() const = 0;

    // The course a layout gave the link, from its from node's border to its
    // to node's, each point relative to the top-left corner of the from
    // node's box as it stood after that layout: a view that moves every node
    // by one offset keeps the route right. Empty: no route, draw it straight.
    virtual void SetRoute(std::vector<QORMathPoint2D> points) = 0;
    // The route last set.
    virtual const std::vector<QORMathPoint2D>& GetRoute() const = 0;

    // The size of the link's label, set by the view before a layout (0 x 0
    // without a label); a layout that makes room for it gives it a position.
    virtual void SetLabelSize(double width, double height) = 0;
    // The size last set.
    virtual void GetLabelSize(double& width, double& height) const = 0;
    // The label's top-left corner, relative to the from node's box like the
    // route. A non-finite x or y forgets the position; GetLabelPosition is
    // false while no position is held.
    virtual void SetLabelPosition(double x, double y) = 0;
    // The label's position; false while none is held.
    virtual bool GetLabelPosition(double& x, double& y) const = 0;
};

using QORIMdgLink_var = QORVar<QORIMdgLink>;

// {EB5D72D1-975B-489D-9940-29C1202AD8EE}
QOR_PLATFORM_EXPORT extern const IID IID_QORIMdgLink;
