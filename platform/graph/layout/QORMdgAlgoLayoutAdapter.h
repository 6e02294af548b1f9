#pragma once

#include <functional>

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORIMdgGraphManager.h"
#include "QORListVal.h"
#include "QORPlatformExport.h"

namespace qor::layout {
struct Graph;
}

// What both layout algorithms share: they read a graph manager's nodes and
// links, lay the boxes out as plain data, and write the result back.
//
// DoLayout:
// - E_FAIL for a null manager; a failure of GetNodes or GetLinks is passed on,
//   before anything moves.
// - Entries that are not QORIMdgNode are ignored, and so is a node that
//   appears a second time.
// - A node keeps its size: the width and height of its current box. A node
//   without points, or whose box is not a finite non-negative size, gets the
//   default box, DefaultNodeWidth x DefaultNodeHeight, and no start point.
//   A node the keeps-place test (when set) turns down has its size but no
//   start point either: a view's new node that sits anywhere.
// - Links whose two ends are not both among the manager's nodes are skipped.
// - Every node ends with both corners set; then its connectors are arranged in
//   the algorithm's style (after all boxes moved, as placement reads the boxes
//   at the far ends).
// - When list is given it is emptied and filled with the nodes laid out, in
//   the manager's order.
class QOR_PLATFORM_EXPORT QORMdgAlgoLayoutAdapter : public QORBaseUnknown {
    QOR_DECLARE_CLASS(QORMdgAlgoLayoutAdapter)
public:
    // The box of a node without one of its own, canvas units.
    //@{
    static constexpr double DefaultNodeWidth = 80.0;
    static constexpr double DefaultNodeHeight = 40.0;
    //@}

    // Lays out the manager's nodes and links as listed above; S_OK, or what
    // failed first.
    HRESULT DoLayout(QORIMdgGraphManager* manager, QORListValQORBaseUnknown_var* list);
    // Which nodes' points are places worth keeping; an empty function keeps
    // every node that has points.
    void SetKeepsPlace(std::function<bool(QORIMdgNode*)> keepsPlace) { _KeepsPlace = std::move(keepsPlace); }

protected:
    QORMdgAlgoLayoutAdapter() = default;

    // The algorithm itself, on the boxes and links taken from the manager: it
    // gives each box a place (and, where RoutesLinks, routes and label places).
    virtual void RunLayout(qor::layout::Graph& graph) const = 0;
    // The QORMdgArrange... style for the nodes' connectors.
    virtual int ConnectorStyle() const = 0;
    // The layer a node must be in (qor::layout::Box::layer), -1 when free.
    virtual int GivenLayer(QORIMdgNode* node) const;
    // The innermost cluster a node belongs to (qor::layout::Box::cluster), -1 for none.
    virtual int GivenCluster(QORIMdgNode* node) const;
    // Whether RunLayout writes routes and label positions to write back.
    virtual bool RoutesLinks() const;

private:
    std::function<bool(QORIMdgNode*)> _KeepsPlace;
};
