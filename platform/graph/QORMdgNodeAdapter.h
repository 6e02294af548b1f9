#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
//
// Cost: the connectors are kept per side (outgoing, incoming) with an index
// from connector to place, so a side's lists cost what they return, adding
// and removing a connector cost O(1) amortised, and the lists of both sides
// merge the two in attachment order.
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

    // Whether some link goes from this node to `to` (this node too: a loop).
    // Reads the source ends here or, when `to` is an adapter with fewer
    // target ends, the target ends there: a hub's test costs the degree of
    // its other end. Answers what a scan of GetOutgoingLinks would.
    bool LinksTo(QORIMdgNode* to);

    // The direction of the layered style last chosen (QORMdgArrangeLayeredIn):
    // which edges the incoming and outgoing ends, and whatever a view puts
    // beside them, go on. Top to bottom for the centre-line style.
    QORMdgDirection GetDirection() const;

    // Set by the manager that holds the node, without a reference; the
    // manager clears it (null) before it lets the node go.
    void SetGraphManager(QORIMdgGraphManager* manager) { _Manager = manager; }

protected:
    // A connector on one edge of the box, with the rank it is ordered by there.
    struct RankedConnector {
        // The rank, and the connector it orders (no reference: the node holds it).
        //@{
        double rank;
        QORIMdgConnector* connector;
        //@}
    };
    // One edge's connectors, as OrderByRank sorts them.
    using RankedConnectors = std::vector<RankedConnector>;

    // Centre-line style: puts the connector where the line from this box's
    // centre towards the other end's centre crosses the border. Without a
    // direction (the other end has no box, or the same centre) the connector
    // goes to the middle of the bottom edge for an outgoing end and of the top
    // edge for an incoming one.
    void PlaceConnector(QORIMdgConnector* connector);
    // The box turned back to the top-to-bottom frame of the direction that
    // the connectors are placed in (see QORMdgDirection.h).
    struct Frame {
        // The direction, and the box's corners in its top-to-bottom frame.
        //@{
        QORMdgDirection direction;
        QORMathPoint2D topLeft;
        QORMathPoint2D bottomRight;
        //@}
    };
    // A link from this node to itself: its ends go on the frame's right edge,
    // the source above the target. The count loops of the node share that
    // edge, 2 * count ends evenly spaced, loop index taking the pair 2 * index
    // and 2 * index + 1 from the frame's top.
    void PlaceReflexiveLink(const Frame& frame, QORIMdgLink* link, int index, int count);
    // Layered style: orders one edge's connectors, given in attachment order,
    // by ascending rank (the x of the other end's centre); equal ranks keep
    // the order of attachment. A NaN rank (only from a box at NaN, whose
    // edge positions are all NaN) goes last.
    static void OrderByRank(RankedConnectors& edge);

private:
    enum class Side { Any, Incoming, Outgoing };
    // One side's connectors in attachment order. A removed connector leaves a
    // hole (null) until holes outnumber the connectors; then the side is
    // compacted, so a walk costs O(connectors) and a removal O(1) amortised.
    // The last slot is never a hole.
    struct Slot {
        QORIMdgConnector_var connector;
        std::uint64_t order;  // attachment sequence number, shared by both sides
    };
    struct Ends {
        std::vector<Slot> slots;
        std::size_t holes = 0;
        std::size_t Count() const { return slots.size() - holes; }
    };
    struct Place {
        int side;  // index into _Ends
        std::size_t slot;
    };
    static int SideOf(const QORIMdgConnector* connector);
    void Compact(int side);
    // The connectors of one side or both, in attachment order: a copy, since
    // handing out handles may run code that changes the connectors.
    std::vector<QORIMdgConnector_var> Snapshot(Side side) const;
    // The attached connector that came last, or null.
    QORIMdgConnector* Latest() const;
    // Whether one of `side`'s connectors belongs to a link whose other end
    // is attached to `node`.
    bool HasFarEnd(int side, const QORIMdgNode* node) const;
    HRESULT Collect(QORListValQORBaseUnknown_var& list, Side side, bool nodes);
    QORMathPoint2D Centre() const;
    void SpreadAlongEdge(const Frame& frame, const RankedConnectors& edge, double y);

    QORIMdgGraphManager* _Manager = nullptr;  // no reference: the manager holds the node
    bool _Initialized = false;
    bool _HasBox = false;
    QORMathPoint2D _TopLeft;
    QORMathPoint2D _BottomRight;
    int _Style = QORMdgArrangeCentreLines;
    Ends _Ends[2];  // indexed by QORMdgFrom (outgoing), QORMdgTo (incoming)
    std::unordered_map<const QORIMdgConnector*, Place> _Places;
    std::uint64_t _NextOrder = 0;
};
