#pragma once

#include <vector>

#include "QORClassMacros.h"
#include "QORIMdgConnector.h"
#include "QORIMdgLink.h"
#include "QORIMdgNode.h"
#include "QORPlatformExport.h"

// The graph library's node: a box and the connectors attached to it.
//
// Ownership: the node holds its connectors (counted); a connector points back
// to the node without a reference, and the node clears that pointer when it
// lets the connector go or dies. Links hold their connectors, never nodes, so
// no chain of nodes and links keeps itself alive, and releasing a graph
// destroys each object on its own, without recursion along paths.
class QOR_PLATFORM_EXPORT QORMdgNodeAdapter : public QORIMdgNode {
    QOR_DECLARE_CLASS(QORMdgNodeAdapter)
public:
    QORMdgNodeAdapter() = default;
    QORMdgNodeAdapter(const QORMdgNodeAdapter&) = delete;
    QORMdgNodeAdapter& operator=(const QORMdgNodeAdapter&) = delete;
    ~QORMdgNodeAdapter() override;

    HRESULT GetGraphManager(QORIMdgGraphManager*& manager) override;
    unsigned char IsInitialized() const override { return _Initialized ? 1 : 0; }
    HRESULT Initialize() override;
    HRESULT Disconnect() override;
    HRESULT SetPoints(const QORMathPoint2D& topLeft, const QORMathPoint2D& bottomRight) override;
    HRESULT GetPoints(QORMathPoint2D*& p1, QORMathPoint2D*& p2, QORMathPoint2D*& p3) override;
    HRESULT GetBoundingLines(QORMathPoint2D corners[4]) const override;
    int IncludeCoords(double x, double y) const override;
    HRESULT AddConnector(QORIMdgConnector* connector) override;
    HRESULT RemoveConnector(QORIMdgConnector* connector) override;
    HRESULT GetConnectors(QORListValQORBaseUnknown_var& connectors) override;
    HRESULT GetConnectedLinks(QORListValQORBaseUnknown_var& links) override;
    HRESULT GetConnectedNodes(QORListValQORBaseUnknown_var& nodes) override;
    HRESULT ArrangeConnectors(int mode, void* data) override;
    HRESULT GetIncomingNodes(QORListValQORBaseUnknown_var& nodes) override;
    HRESULT GetOutgoingNodes(QORListValQORBaseUnknown_var& nodes) override;
    HRESULT GetIncomingLinks(QORListValQORBaseUnknown_var& links) override;
    HRESULT GetOutgoingLinks(QORListValQORBaseUnknown_var& links) override;
    void Dump(std::ostream& out) const override;
    QORBaseUnknown_var GetUnderlyingObject() override;

    // Set by the manager that holds the node, without a reference; the
    // manager clears it (null) before it lets the node go.
    void SetGraphManager(QORIMdgGraphManager* manager) { _Manager = manager; }

protected:
    // A connector on one edge of the box, with the rank it is ordered by there.
    struct RankedConnector {
        double rank;
        QORIMdgConnector* connector;
    };
    using RankedConnectors = std::vector<RankedConnector>;

    // Centre-line style: puts the connector where the line from this box's
    // centre towards the other end's centre crosses the border. Without a
    // direction (the other end has no box, or the same centre) the connector
    // goes to the middle of the bottom edge for an outgoing end and of the top
    // edge for an incoming one.
    void PlaceConnector(QORIMdgConnector* connector);
    // A link from this node to itself: its ends go on the right edge, the
    // source above the target. The count loops of the node share that edge,
    // 2 * count ends evenly spaced, loop index taking the pair 2 * index and
    // 2 * index + 1 from the top.
    void PlaceReflexiveLink(QORIMdgLink* link, int index, int count);
    // Layered style: inserts the connector into one edge's connectors, kept
    // in ascending rank (the x of the other end's centre); among equal ranks
    // the connector goes last, so the order of attachment breaks ties.
    void InsertConnectorAroundRank(RankedConnectors& edge, QORIMdgConnector* connector, double rank);

private:
    enum class Side { Any, Incoming, Outgoing };
    HRESULT Collect(QORListValQORBaseUnknown_var& list, Side side, bool nodes);
    QORMathPoint2D Centre() const;
    void SpreadAlongEdge(const RankedConnectors& edge, double y);

    QORIMdgGraphManager* _Manager = nullptr;  // no reference: the manager holds the node
    bool _Initialized = false;
    bool _HasBox = false;
    QORMathPoint2D _TopLeft;
    QORMathPoint2D _BottomRight;
    int _Style = QORMdgArrangeCentreLines;
    std::vector<QORIMdgConnector_var> _Connectors;
};
