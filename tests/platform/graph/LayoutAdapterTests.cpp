/*
 * Runs the layered and force layout adapters on built object graphs and checks the boxes,
 * connector positions and routes they write back. Each algorithm is wrapped in a factory, so the
 * parameterised suites put both through the same checks over many graph shapes. Nodes and links
 * keep the indexes of the plain graph, which is how results are matched to sizes and edges. Later
 * tests cover gaps and directions, refused values, a source that lists only part of a graph or
 * fails, and a second layout that starts from an earlier drawing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GraphBuilder.h"
#include "LayoutGraphFamilies.h"
#include "QORMdgAlgoLayoutSEMAdapter.h"
#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "TIEQORIMdgGraphManager.h"

namespace {

namespace families = qor::layout::families;
using qor::layout::Graph;

// Top-left and bottom-right corners. Equality is exact on all four numbers, which suits the tests
// that expect a box not to move at all.
struct Rect {
    double x1, y1, x2, y2;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Gives nullopt for a node without points. A node whose two corners coincide still has a box, of
// size zero, and the tests below rely on that difference.
std::optional<Rect> RectOf(QORIMdgNode* node) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return std::nullopt;
    return Rect{p1->x, p1->y, p2->x, p2->y};
}

// value() throws for a node without a box, so a layout that skipped a node fails the test here
// instead of shifting the indexes.
std::vector<Rect> RectsOf(const BuiltGraph& built) {
    std::vector<Rect> rects;
    for (const auto& node : built.nodes) rects.push_back(RectOf(node).value());
    return rects;
}

// Strict comparisons let boxes touch: 0 to 10 and 10 to 20 do not overlap. An empty box strictly
// inside another does count, as 0 < 5 and 5 < 10.
bool Overlap(const Rect& a, const Rect& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

using Releaser = decltype([](QORBaseUnknown* o) { o->Release(); });
// Holds the reference that new starts with and gives it back through Release instead of delete,
// since these objects are reference counted.
template <class Algorithm>
using Owned = std::unique_ptr<Algorithm, Releaser>;

// Each algorithm as the model configures it.
struct Algorithm {
    // Becomes part of the generated test names, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Makes a new, configured object on each call, so no run can inherit state from the one
    // before.
    std::function<Owned<QORMdgAlgoLayoutAdapter>()> make;
};

// SetValues takes different arguments in each adapter, so it is called on the concrete type before
// the pointer is handed on as the common base. Here they are the layer gap and the gap between
// neighbours.
const Algorithm kLayered{"Layered", [] {
                             Owned<QORMdgAlgoLayoutSugiyamaAdapter> a(new QORMdgAlgoLayoutSugiyamaAdapter);
                             a->SetValues(162, 60);
                             return Owned<QORMdgAlgoLayoutAdapter>(a.release());
                         }};
// The last argument is the number of iterations, the one a later test sets to 0.
const Algorithm kForce{"Force", [] {
                           Owned<QORMdgAlgoLayoutSEMAdapter> a(new QORMdgAlgoLayoutSEMAdapter);
                           a->SetValues(100.0, 100.0, 150.0, 100.0, 80);
                           return Owned<QORMdgAlgoLayoutAdapter>(a.release());
                       }};

// The temporary algorithm lives until DoLayout has returned. The list of laid-out nodes is
// dropped, as callers read the boxes from the nodes.
HRESULT RunOn(const Algorithm& algorithm, const BuiltGraph& built) {
    QORListValQORBaseUnknown_var list;
    return algorithm.make()->DoLayout(built.graph, &list);
}

struct Family {
    const char* name;
    Graph graph;
};

std::vector<Family> Families() {
    // Nodes 0 and 1 form a cycle of two, node 1 also has a loop, and node 2 has nothing but its
    // loop, so it is linked to no other node.
    Graph twoWay = families::Boxes(3);
    twoWay.edges = {{0, 1}, {1, 0}, {1, 1}, {2, 2}};
    return {
        {"Empty", Graph{}},
        {"Single", families::Boxes(1)},
        {"Unlinked", families::WithRandomSizes(families::Boxes(6), 4)},
        {"Path", families::Path(6)},
        {"Cycle", families::Cycle(5)},
        {"TwoWayAndSelfLoops", twoWay},
        {"Tree", families::WithRandomSizes(families::RandomTree(25, 2), 9)},
        {"Dag", families::WithRandomSizes(families::RandomDag(30, 1.5, 3), 3)},
        {"Digraph", families::RandomDigraph(25, 2.0, 5)},
        {"ParallelEdges", families::WithParallelEdges(families::Cycle(4), 3)},
    };
}

class EveryLayout : public ::testing::TestWithParam<std::tuple<Algorithm, Family>> {
protected:
    // The tuple follows the order of Combine below: the algorithm first, then the family.
    const Algorithm& algorithm() const { return std::get<0>(GetParam()); }
    const Graph& plain() const { return std::get<1>(GetParam()).graph; }
};

TEST_P(EveryLayout, GivesEveryNodeItsOwnSizedBoxWithoutOverlaps) {
    const BuiltGraph built = Build(plain());
    // The empty family has no boxes to compare, so for it this line is the whole test: a graph
    // without nodes must still give S_OK.
    ASSERT_EQ(S_OK, RunOn(algorithm(), built));
    const std::vector<Rect> rects = RectsOf(built);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Corners are written as top-left plus size, so the size comes back
        // up to the rounding of that sum.
        EXPECT_NEAR(plain().boxes[i].width, rects[i].x2 - rects[i].x1, 1e-9) << "node " << i;
        EXPECT_NEAR(plain().boxes[i].height, rects[i].y2 - rects[i].y1, 1e-9) << "node " << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << " and " << j;
    }
}

TEST_P(EveryLayout, PlacesEveryConnectorOnItsNodesBorder) {
    const BuiltGraph built = Build(plain());
    ASSERT_EQ(S_OK, RunOn(algorithm(), built));
    for (std::size_t i = 0; i < built.links.size(); ++i) {
        for (int end : {QORMdgFrom, QORMdgTo}) {
            QORIMdgConnector* connector = nullptr;
            built.links[i]->GetConnector(end, connector);
            const auto held = QORIMdgConnector_var::Adopt(connector);
            QORMathPoint2D* point = nullptr;
            ASSERT_EQ(S_OK, held->GetPosition(point)) << "link " << i << " end " << end;
            const auto& edge = plain().edges[i];
            // Edge and link share index i, so the end at QORMdgFrom is measured against the box of
            // edge.from and the other against edge.to.
            const Rect r = RectOf(built.nodes[end == QORMdgFrom ? edge.from : edge.to]).value();
            constexpr double kSlack = 1e-9;
            const bool onVertical = std::abs(point->x - r.x1) < kSlack || std::abs(point->x - r.x2) < kSlack;
            const bool onHorizontal = std::abs(point->y - r.y1) < kSlack || std::abs(point->y - r.y2) < kSlack;
            // Both parts are needed: lying on the line of a side is not enough, because that line
            // runs on past the corners, and lying within the box also holds for its inside.
            EXPECT_TRUE(r.x1 - kSlack <= point->x && point->x <= r.x2 + kSlack && r.y1 - kSlack <= point->y &&
                        point->y <= r.y2 + kSlack && (onVertical || onHorizontal))
                << "link " << i << " end " << end << " at (" << point->x << ", " << point->y << ")";
        }
    }
}

TEST_P(EveryLayout, IsDeterministic) {
    // Two builds, not two runs on one graph, since a second run would start from the boxes the
    // first one left. The nodes also sit at different addresses, so an order taken from pointers
    // could show up as a difference.
    const BuiltGraph first = Build(plain());
    const BuiltGraph second = Build(plain());
    ASSERT_EQ(S_OK, RunOn(algorithm(), first));
    ASSERT_EQ(S_OK, RunOn(algorithm(), second));
    EXPECT_EQ(RectsOf(first), RectsOf(second));
}

// Two algorithms times ten families give 20 runs of each test above, with names such as
// Layered_Empty.
INSTANTIATE_TEST_SUITE_P(AlgorithmsAndFamilies, EveryLayout,
                         ::testing::Combine(::testing::Values(kLayered, kForce), ::testing::ValuesIn(Families())),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

TEST(LayeredAdapter, PutsEveryLinkOfADagDownwardAtLeastOneLayerGapApart) {
    // Round values unlike the 162 and 60 used above, so a layout that ignored SetValues would not
    // pass by chance on the node gap of 30 and the layer gap of 100 together.
    constexpr long kLayerGap = 100;
    constexpr long kNodeGap = 30;
    for (const Family& family : {Family{"Dag", families::WithRandomSizes(families::RandomDag(30, 1.5, 8), 2)},
                                 Family{"Tree", families::RandomTree(20, 6)}}) {
        const BuiltGraph built = Build(family.graph);
        Owned<QORMdgAlgoLayoutSugiyamaAdapter> layered(new QORMdgAlgoLayoutSugiyamaAdapter);
        ASSERT_EQ(S_OK, layered->SetValues(kLayerGap, kNodeGap));
        ASSERT_EQ(S_OK, layered->DoLayout(built.graph, nullptr));
        const std::vector<Rect> rects = RectsOf(built);
        for (const auto& edge : family.graph.edges) {
            // Only acyclic graphs can meet this for each edge; in a cycle at least one edge has to
            // run back up. An edge that spans several layers passes with room to spare.
            EXPECT_GE(rects[edge.to].y1, rects[edge.from].y2 + kLayerGap)
                << family.name << " " << edge.from << "->" << edge.to;
        }
        // Boxes side by side (sharing some height) are a layer's neighbours.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                // Boxes that share no height are in different layers, where the node gap does not
                // apply.
                if (rects[i].y1 >= rects[j].y2 || rects[j].y1 >= rects[i].y2) continue;
                // One of the two differences is negative, and the larger is the free space between
                // the boxes: for 0 to 20 and 50 to 70 it is max(0 - 70, 50 - 20) = 30.
                const double gap = std::max(rects[i].x1 - rects[j].x2, rects[j].x1 - rects[i].x2);
                EXPECT_GE(gap, kNodeGap - 1e-9) << family.name << " " << i << " and " << j;
            }
        }
        // Outgoing ends along the bottom edge, incoming along the top.
        QORIMdgConnector* connector = nullptr;
        built.links.front()->GetConnector(QORMdgFrom, connector);
        const auto held = QORIMdgConnector_var::Adopt(connector);
        QORMathPoint2D* point = nullptr;
        held->GetPosition(point);
        EXPECT_DOUBLE_EQ(rects[family.graph.edges.front().from].y2, point->y);
    }
}

// Turned, every link of a DAG still runs at least a layer gap the way of
// the flow, each box keeps its own size, and the ends and routes start on the
// tail's outgoing edge and stop on the head's incoming one.
TEST(LayeredAdapter, TurnedRunsEveryLinkTheDirectionsWayAndKeepsTheBoxes) {
    constexpr long kLayerGap = 100;
    const struct {
        QORMdgDirection direction;
        double fx, fy;  // the flow from tail to head
    } cases[] = {
        {QORMdgDirection::TopToBottom, 0, 1},
        {QORMdgDirection::LeftToRight, 1, 0},
        {QORMdgDirection::BottomToTop, 0, -1},
        {QORMdgDirection::RightToLeft, -1, 0},
    };
    // One plain graph serves all four directions, and each case builds fresh objects from it, so
    // no case starts from another's drawing.
    const Graph dag = families::WithRandomSizes(families::RandomDag(30, 1.5, 8), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(QORMdgDirectionName(c.direction));
        const BuiltGraph built = Build(dag);
        Owned<QORMdgAlgoLayoutSugiyamaAdapter> layered(new QORMdgAlgoLayoutSugiyamaAdapter);
        ASSERT_EQ(S_OK, layered->SetValues(kLayerGap, 30));
        layered->SetDirection(c.direction);
        ASSERT_EQ(S_OK, layered->DoLayout(built.graph, nullptr));
        const std::vector<Rect> rects = RectsOf(built);
        // The extent of a box, or the place of a point, along the flow.
        const auto from = [&](const Rect& r) { return std::min(r.x1 * c.fx + r.y1 * c.fy, r.x2 * c.fx + r.y2 * c.fy); };
        // Multiplying by the flow lets one set of checks serve four directions. For RightToLeft a
        // box from x = 100 to 200 becomes -200 to -100, so its right side is the start and its
        // left side the end; min and max are needed because the sign swaps the corners.
        const auto to = [&](const Rect& r) { return std::max(r.x1 * c.fx + r.y1 * c.fy, r.x2 * c.fx + r.y2 * c.fy); };
        const auto at = [&](const QORMathPoint2D& p) { return p.x * c.fx + p.y * c.fy; };
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // Width is compared with the x extent in the sideways directions too: the drawing is
            // turned, but the boxes are not.
            EXPECT_NEAR(dag.boxes[i].width, rects[i].x2 - rects[i].x1, 1e-9) << i;
            EXPECT_NEAR(dag.boxes[i].height, rects[i].y2 - rects[i].y1, 1e-9) << i;
        }
        for (std::size_t e = 0; e < dag.edges.size(); ++e) {
            const Rect& tail = rects[dag.edges[e].from];
            const Rect& head = rects[dag.edges[e].to];
            EXPECT_GE(from(head), to(tail) + kLayerGap - 1e-9) << e;
            for (const int end : {QORMdgFrom, QORMdgTo}) {
                QORIMdgConnector* connector = nullptr;
                built.links[e]->GetConnector(end, connector);
                const auto held = QORIMdgConnector_var::Adopt(connector);
                QORMathPoint2D* point = nullptr;
                held->GetPosition(point);
                // The link leaves the tail where the flow leaves that box and enters the head
                // where the flow first meets it, so these are the two facing sides.
                EXPECT_NEAR(end == QORMdgFrom ? to(tail) : from(head), at(*point), 1e-6) << e << " end " << end;
            }
            const std::vector<QORMathPoint2D>& route = built.links[e]->GetRoute();
            // Must stop the test when it fails, as front() and back() on an empty route are
            // undefined.
            ASSERT_GE(route.size(), 2u) << e;
            // A route is relative to its tail's top-left corner.
            const QORMathPoint2D start(tail.x1 + route.front().x, tail.y1 + route.front().y);
            // The last point is also measured from the tail's corner, not the head's: with the
            // tail at (300, 50), a back point of (20, 140) lies at (320, 190).
            const QORMathPoint2D end(tail.x1 + route.back().x, tail.y1 + route.back().y);
            EXPECT_NEAR(to(tail), at(start), 1e-6) << e;
            EXPECT_NEAR(from(head), at(end), 1e-6) << e;
        }
    }
}

TEST(ForceAdapter, WithoutIterationsKeepsSeparatedBoxesWhereTheyAre) {
    // A zigzag: a start on one line would count as degenerate and be redrawn.
    Graph plain = families::Path(4);
    for (std::size_t i = 0; i < plain.boxes.size(); ++i) {
        // Places the boxes at (0, 0), (300, 200), (600, 0) and (900, 200), far enough apart that
        // there is no overlap to resolve.
        plain.boxes[i].x = 300.0 * static_cast<double>(i);
        plain.boxes[i].y = 200.0 * static_cast<double>(i % 2);
    }
    const BuiltGraph built = Build(plain);
    const std::vector<Rect> start = RectsOf(built);
    Owned<QORMdgAlgoLayoutSEMAdapter> force(new QORMdgAlgoLayoutSEMAdapter);
    ASSERT_EQ(S_OK, force->SetValues(100.0, 100.0, 150.0, 100.0, 0));
    ASSERT_EQ(S_OK, force->DoLayout(built.graph, nullptr));
    // Exact equality also rules out a shift of the drawing as a whole.
    EXPECT_EQ(start, RectsOf(built));
}

TEST(LayoutAdapters, RejectNegativeValuesAndKeepTheOldOnes) {
    Owned<QORMdgAlgoLayoutSugiyamaAdapter> layered(new QORMdgAlgoLayoutSugiyamaAdapter);
    EXPECT_EQ(E_INVALIDARG, layered->SetValues(-1, 60));
    EXPECT_EQ(E_INVALIDARG, layered->SetValues(162, -1));
    Owned<QORMdgAlgoLayoutSEMAdapter> force(new QORMdgAlgoLayoutSEMAdapter);
    // NaN needs its own case: a comparison such as NaN < 0 is false, so a plain check for negative
    // values would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(E_INVALIDARG, force->SetValues(-1.0, 100.0, 150.0, 100.0, 80));
    EXPECT_EQ(E_INVALIDARG, force->SetValues(100.0, nan, 150.0, 100.0, 80));
    EXPECT_EQ(E_INVALIDARG, force->SetValues(100.0, 100.0, 150.0, -0.5, 80));
    // The defaults still hold: a layer gap of 162 below a 20-unit box.
    const BuiltGraph built = Build(families::Path(2));
    ASSERT_EQ(S_OK, layered->DoLayout(built.graph, nullptr));
    // Both calls on the layered adapter were refused, so this gap can only come from the values it
    // was constructed with.
    EXPECT_DOUBLE_EQ(RectOf(built.nodes[0])->y2 + 162.0, RectOf(built.nodes[1])->y1);
}

// A graph source offering QORIMdgGraphManager through the tie, giving what a
// test puts in it.
class ListedSource : public QORBaseUnknown {
    QOR_DECLARE_CLASS(ListedSource)
public:
    // The two lists are the only methods with data behind them; the others answer E_NOTIMPL or do
    // nothing.
    HRESULT GetNodes(QORListValQORBaseUnknown_var& list) { return Give(nodesResult, nodes, list); }
    HRESULT GetLinks(QORListValQORBaseUnknown_var& list) { return Give(linksResult, links, list); }
    HRESULT PerformLayout() { return E_NOTIMPL; }
    HRESULT AddGroupOfLinks(QORIMdgGroupOfLinks*&) { return E_NOTIMPL; }
    HRESULT GetGroupsOfLinks(QORListValQORBaseUnknown_var&) { return E_NOTIMPL; }
    HRESULT LookForGroupOfLinks(QORIMdgLink*, QORIMdgGroupOfLinks*&, int) { return E_NOTIMPL; }
    HRESULT RemoveGroupOfLinks(QORIMdgGroupOfLinks*) { return E_NOTIMPL; }
    void ResynchronizeSource() {}
    void Dump() const {}

    HRESULT nodesResult = S_OK;
    HRESULT linksResult = S_OK;
    QORListValQORBaseUnknown_var nodes;
    QORListValQORBaseUnknown_var links;

private:
    // Empties the target before looking at the result, so a failed call leaves an empty list and
    // not the caller's old entries.
    static HRESULT Give(HRESULT result, const QORListValQORBaseUnknown_var& from, QORListValQORBaseUnknown_var& to) {
        to.RemoveAll();
        if (FAILED(result)) return result;
        to = from;
        return result;
    }
};

QOR_IMPLEMENT_CLASS(ListedSource, QORBaseUnknown, "GraphTests")
QOR_TIE_INTERFACE(QORIMdgGraphManager, ListedSource);

class FromASource : public ::testing::TestWithParam<Algorithm> {
protected:
    void SetUp() override {
        // 0 -> 2 and 1 -> 2; node 0 has no points, node 1 an empty box, and
        // node 2 is not given to the algorithms.
        Graph plain = families::Boxes(3);
        // A box of size zero makes Build skip SetPoints, so node 0 has no points at all.
        plain.boxes[0] = qor::layout::Box{};
        plain.edges = {{0, 2}, {1, 2}};
        built = Build(plain);
        // Equal corners give node 1 a box of size zero, which is not the same as having none: the
        // layout has to keep this size but choose one for node 0.
        built.nodes[1]->SetPoints(QORMathPoint2D(7, 7), QORMathPoint2D(7, 7));
        built.nodes[2]->SetPoints(QORMathPoint2D(-5, -5), QORMathPoint2D(-5, -5));
        // Four entries are listed for two distinct nodes, with a link and a repeat among them.
        // Node 2 is left out although both links end on it.
        source->nodes.Append(QORBaseUnknown_var(built.nodes[0].get()));
        source->nodes.Append(QORBaseUnknown_var(built.links[0].get()));  // not a node: ignored
        source->nodes.Append(QORBaseUnknown_var(built.nodes[1].get()));
        source->nodes.Append(QORBaseUnknown_var(built.nodes[0].get()));  // a second time: ignored
        for (const auto& link : built.links) source->links.Append(QORBaseUnknown_var(link.get()));
        manager = QORIMdgGraphManager_var(source.get());
    }
    HRESULT Run(QORListValQORBaseUnknown_var* list) { return GetParam().make()->DoLayout(manager, list); }

    BuiltGraph built;
    QORVar<ListedSource> source = QORVar<ListedSource>::Adopt(new ListedSource);
    QORIMdgGraphManager_var manager;
};

TEST_P(FromASource, LaysOutOnlyTheGivenNodesAndSkipsLinksToOthers) {
    ASSERT_NE(nullptr, manager.get()) << "the tie offers the interface";
    QORListValQORBaseUnknown_var list;
    // An old entry that the layout must drop; if it stayed, the size below would be 3.
    list.Append(QORBaseUnknown_var(source.get()));
    ASSERT_EQ(S_OK, Run(&list));
    ASSERT_EQ(2, list.Size());
    // List positions count from 1, and the nodes come back in the order in which the source first
    // listed them.
    EXPECT_TRUE(list[1]->IsEqual(built.nodes[0]));
    EXPECT_TRUE(list[2]->IsEqual(built.nodes[1]));
    const Rect a = RectOf(built.nodes[0]).value();
    const Rect b = RectOf(built.nodes[1]).value();
    EXPECT_FALSE(Overlap(a, b));
    // Node 0 had no points, so it gets the default size, while node 1 keeps its zero width.
    EXPECT_EQ(QORMdgAlgoLayoutAdapter::DefaultNodeWidth, a.x2 - a.x1);
    EXPECT_EQ(QORMdgAlgoLayoutAdapter::DefaultNodeHeight, a.y2 - a.y1);
    EXPECT_EQ(0.0, b.x2 - b.x1) << "a node keeps its own size, even an empty one";
    EXPECT_EQ((Rect{-5, -5, -5, -5}), RectOf(built.nodes[2]).value()) << "a node not given stays where it is";
}

TEST_P(FromASource, PassesOnAFailureToListBeforeMovingAnything) {
    // A code other than the E_FAIL given for a missing manager, so the test can see that the
    // source's own result comes through. The cast is needed because the value has its top bit set
    // and HRESULT is signed.
    constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005u);
    // Fails one list at a time, restoring S_OK after each pass. In the second pass the nodes were
    // listed successfully, so a layout that moved them before asking for the links would be
    // caught.
    for (HRESULT* failing : {&source->nodesResult, &source->linksResult}) {
        *failing = kAccessDenied;
        EXPECT_EQ(kAccessDenied, Run(nullptr));
        EXPECT_FALSE(RectOf(built.nodes[0]).has_value());
        EXPECT_EQ((Rect{7, 7, 7, 7}), RectOf(built.nodes[1]).value());
        *failing = S_OK;
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, FromASource, ::testing::Values(kLayered, kForce),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LayoutAdapters, FailWithoutAManager) {
    for (const Algorithm& algorithm : {kLayered, kForce}) {
        QORListValQORBaseUnknown_var list;
        // Even an early failure has to empty the caller's list, so it starts with one entry, here
        // an empty handle.
        list.Append(QORBaseUnknown_var());
        EXPECT_EQ(E_FAIL, algorithm.make()->DoLayout(nullptr, &list)) << algorithm.name;
        EXPECT_EQ(0, list.Size()) << algorithm.name;
    }
}

}  // namespace

namespace {

// A drawing of a -> b, a -> c laid out once, then a new node d that sits on
// a's box (where a view puts a node that just came in).
TEST(KeepsPlace, ANodeItTurnsDownIsPlacedAnewAndTheOthersKeepTheirPlaces) {
    Graph plain = families::Boxes(4);
    plain.edges = {{0, 1}, {0, 2}, {0, 3}};
    // The first pass sets no predicate and shows what d does to the layout; the second differs
    // only in turning d down.
    for (const bool turnedDown : {false, true}) {
        const BuiltGraph built = Build(plain);
        const auto first = kLayered.make();
        QORListValQORBaseUnknown_var list;
        ASSERT_EQ(first->DoLayout(built.graph, &list), S_OK);
        // Spread the drawing out, as a user's earlier view would have it, and
        // put d on a's box.
        std::vector<Rect> before = RectsOf(built);
        // Shifts a by 0, b by 1000 and c by 2000. Both corners move together, so the sizes stay,
        // and d is left for the step below.
        for (std::size_t i = 0; i < 3; ++i) {
            const Rect r = before[i];
            built.nodes[i]->SetPoints(QORMathPoint2D(r.x1 + 1000.0 * i, r.y1), QORMathPoint2D(r.x2 + 1000.0 * i, r.y2));
        }
        const Rect a = RectOf(built.nodes[0]).value();
        built.nodes[3]->SetPoints(QORMathPoint2D(a.x1, a.y1), QORMathPoint2D(a.x1 + 40, a.y1 + 20));
        // Read again, because the comparison after the second layout is with the spread-out boxes,
        // not with the result of the first one.
        before = RectsOf(built);

        const auto again = kLayered.make();
        QORIMdgNode* newcomer = built.nodes[3].get();
        // The predicate answers true for a node that may keep its place. The raw pointer is enough
        // for the comparison, since built holds the node throughout the run.
        if (turnedDown) again->SetKeepsPlace([newcomer](QORIMdgNode* node) { return node != newcomer; });
        ASSERT_EQ(again->DoLayout(built.graph, &list), S_OK);
        const std::vector<Rect> after = RectsOf(built);
        // Turned down, d is no anchor: b and c stay 1000 and 2000 right of
        // where they were, a keeps its place. Kept, d overlaps a, so the
        // boxes are no drawing to keep and the layout starts afresh.
        for (std::size_t i = 1; i < 3; ++i) {
            // One check for both passes: x must be exactly the same when d was turned down and
            // must differ when it was not. Box 0 is not compared, because it was shifted by 0 and
            // a fresh layout could put it at the same x.
            EXPECT_EQ(after[i].x1 == before[i].x1, turnedDown) << "box " << i;
        }
        for (std::size_t i = 0; i < after.size(); ++i) {
            for (std::size_t j = i + 1; j < after.size(); ++j) {
                // Holds in both passes and includes d, so a node that was turned down still has to
                // get a free place among the boxes that stayed.
                EXPECT_FALSE(Overlap(after[i], after[j])) << i << "," << j;
            }
        }
    }
}

}  // namespace
