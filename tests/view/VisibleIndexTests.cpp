/*
 * Tests the search for visible nodes against slow, simple references on random layouts that are
 * hard for an index. The first test compares the view's list with a walk over all nodes, while
 * windows, scroll positions and boxes keep changing. The second asks the index directly and
 * demands less: no box that meets the window may be missing, but extra candidates are allowed. The
 * last test covers links, which may cross the window although both of their nodes lie outside it.
 * Seeds are fixed, and the trace names the layout at fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "GraphViewFixtures.h"
#include "QORLumBoxIndex.h"

namespace {

using Kind = QORSurfaceCall::Kind;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The corners carry no order: x1 may be greater than x2, and any of them may be NaN or infinite.
struct Corners {
    double x1, y1, x2, y2;
};

// Layouts of the kinds that make an index go wrong: boxes in cells of a
// grid, of every size, with corners the wrong way round, piled on one
// point, unplaceable, and spread beyond the canvas.
using Layout = std::function<Corners(std::mt19937&, int)>;

struct LayoutCase {
    const char* name;
    Layout box;
};

// Each call advances the shared generator, so adding, removing or moving a call changes all the
// boxes and windows drawn after it.
double Uniform(std::mt19937& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

const std::vector<LayoutCase> kLayouts = {
    {"a grid of equal boxes",
     [](std::mt19937&, int i) {
         // Twenty boxes to a row: i = 41 is column 1 of row 2, which gives x = 140 and y = 115.
         const double x = (i % 20) * 120.0 + 20.0;
         const double y = (i / 20) * 50.0 + 15.0;
         return Corners{x, y, x + 80.0, y + 24.0};
     }},
    {"boxes of every size, hubs and giants among them",
     [](std::mt19937& random, int) {
         const double x = Uniform(random, -200.0, 6000.0);
         const double y = Uniform(random, -200.0, 4000.0);
         // Width and height are drawn separately and the height is divided by four, so a box can
         // be 9000 wide and have no height, or be 2250 high and have no width.
         const double sizes[] = {0.0, 1.0, 40.0, 160.0, 480.0, 9000.0};
         const double w = sizes[random() % 6];
         const double h = sizes[random() % 6] / 4.0;
         return Corners{x, y, x + w, y + h};
     }},
    {"corners the wrong way round",
     [](std::mt19937& random, int) {
         const double x = Uniform(random, 0.0, 3000.0);
         const double y = Uniform(random, 0.0, 3000.0);
         // The first corner is the lower right one, since the offsets are added to it and not to
         // the second.
         return Corners{x + Uniform(random, 0.0, 300.0), y + Uniform(random, 0.0, 100.0), x, y};
     }},
    {"all on one point, some of no size",
     [](std::mt19937& random, int i) {
         // Every third box is a bare point; the others share its corner and grow from there, so
         // they all overlap.
         const double w = i % 3 == 0 ? 0.0 : Uniform(random, 0.0, 50.0);
         return Corners{500.0, 400.0, 500.0 + w, 400.0 + w};
     }},
    {"NaN and infinite corners among placed boxes",
     [](std::mt19937& random, int i) {
         const double x = Uniform(random, 0.0, 4000.0);
         const double y = Uniform(random, 0.0, 4000.0);
         // The first test that fits decides: i = 77 divides by both 7 and 11 and gets the NaN
         // corner.
         if (i % 7 == 0) return Corners{kNaN, y, x + 10.0, y + 10.0};
         if (i % 11 == 0) return Corners{-kInf, y, x, y + 10.0};
         if (i % 13 == 0) return Corners{x, y, kInf, kInf};
         return Corners{x, y, x + 60.0, y + 20.0};
     }},
    {"spread far beyond any window",
     [](std::mt19937& random, int) {
         const double x = Uniform(random, -1e9, 1e9);
         const double y = Uniform(random, -1e6, 1e9);
         return Corners{x, y, x + 100.0, y + 30.0};
     }},
};

// The walk over every node that the view made before it had an index.
std::vector<QORBaseUnknown*> WalkAll(GraphViewFixture& f) {
    QORListValQORBaseUnknown_var nodes;
    f.model->GetNodes(nodes);
    // The scroll is cut to whole units before the width is added. At scroll 100.7 and width 400
    // the window runs from 100 to 500, and a box starting at 500.5 is not met. Keeping the
    // fraction here would make the two lists differ at the edges.
    const int left = static_cast<int>(f.view->GetScrollX());
    const int top = static_cast<int>(f.view->GetScrollY());
    const int right = f.view->GetWidth() + left;
    const int bottom = top + f.view->GetHeight();
    std::vector<QORBaseUnknown*> met;
    for (const QORBaseUnknown_var& entry : nodes) {
        QORMathPoint2D* p1 = nullptr;
        QORMathPoint2D* p2 = nullptr;
        QORMathPoint2D* p3 = nullptr;
        QORIMdgNode_var(entry)->GetPoints(p1, p2, p3);
        // A node without both of its corner points has no place and cannot be visible.
        if (!p1 || !p2) continue;
        // The corners are compared as they stand, without sorting. A box with x1 = 300 and x2 =
        // 100 is therefore met only by a window that reaches from 100 or less to 300 or more. A
        // NaN corner makes its comparison false, so such a box is never met. Edges that just touch
        // count as meeting.
        if (right >= p1->x && p2->x >= left && bottom >= p1->y && p2->y >= top) met.push_back(entry.get());
    }
    return met;
}

// Gives bare pointers in the order of the view's list, so that comparing two vectors checks
// identity, order and repeats at once.
std::vector<QORBaseUnknown*> Visible(GraphViewFixture& f) {
    QORListValQORBaseUnknown_var visible;
    EXPECT_EQ(S_OK, f.view->GetVisibleNodes(visible));
    std::vector<QORBaseUnknown*> met;
    for (const QORBaseUnknown_var& entry : visible) met.push_back(entry.get());
    return met;
}

// Six layouts with four seeds and 40 windows each make 960 comparisons. Window size and scroll
// change before each one with no paint in between, so the view must answer for the current window
// and not for the last one painted.
TEST(GraphViewVisibleIndex, FindsTheNodesAWalkOverAllFindsInTheSameOrder) {
    const int windowSizes[][2] = {{1, 1}, {400, 300}, {1280, 800}, {5000, 3000}};
    for (const LayoutCase& layout : kLayouts) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(::testing::Message() << layout.name << ", seed " << seed);
            std::mt19937 random(seed);
            GraphViewFixture f(400, 300);
            f.model->MarkLaidOut();
            f.view->SetVirtualWidth(20000.0f);
            f.view->SetVirtualHeight(20000.0f);
            std::vector<GraphViewTestNode_var> nodes;
            for (int i = 0; i < 400; ++i) {
                const Corners c = layout.box(random, i);
                nodes.push_back(f.AddNode({"n" + std::to_string(i)}, c.x1, c.y1, c.x2, c.y2));
            }
            for (int query = 0; query < 40; ++query) {
                const auto& size = windowSizes[random() % 4];
                f.host->SetWindowSize(size[0], size[1]);
                f.host->SetScrollPosition(static_cast<float>(Uniform(random, 0.0, 7000.0)),
                                          static_cast<float>(Uniform(random, 0.0, 5000.0)));
                // Happens at queries 4, 9 and so on up to 39, eight times per graph. An index
                // built earlier and not brought up to date would miss the box at its new place or
                // still give it at the old one.
                if (query % 5 == 4) {
                    // A box moved behind the view's back, anywhere the layout might put it.
                    const Corners c = layout.box(random, static_cast<int>(random() % 400));
                    // The node is drawn separately from the number given to the layout, so even in
                    // the grid a box may land in a cell that is already taken.
                    nodes[random() % nodes.size()]->SetBox(c.x1, c.y1, c.x2, c.y2);
                }
                EXPECT_EQ(WalkAll(f), Visible(f)) << "query " << query;
            }
        }
    }
}

// The index may give too many boxes but not too few, and the caller can rely on ascending
// positions without repeats. Ascending positions are also what lets a list made from candidates
// keep the model's order.
TEST(GraphViewVisibleIndex, CandidatesAreEachBoxThatMeetsTheWindowOnceAscending) {
    std::mt19937 random(7);
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        std::vector<QORLumBoxIndex::Box> boxes;
        for (int i = 0; i < 300; ++i) {
            const Corners c = layout.box(random, i);
            boxes.push_back({c.x1, c.y1, c.x2, c.y2});
        }
        QORLumBoxIndex index;
        index.Build(boxes);
        // One vector serves all queries, so results of an earlier query must not remain in it.
        std::vector<std::size_t> candidates;
        for (int query = 0; query < 50; ++query) {
            const double left = Uniform(random, -500.0, 6000.0);
            const double top = Uniform(random, -500.0, 4000.0);
            // The far sides are the near ones plus zero or more, so the window never has its
            // corners the wrong way round.
            const double right = left + Uniform(random, 0.0, 2000.0);
            const double bottom = top + Uniform(random, 0.0, 2000.0);
            index.Candidates(left, top, right, bottom, candidates);
            EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
            // Looking at neighbours is enough to find repeats, because equal positions stand side
            // by side in a sorted list.
            EXPECT_EQ(candidates.end(), std::adjacent_find(candidates.begin(), candidates.end()));
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const QORLumBoxIndex::Box& b = boxes[i];
                // Unlike the walk above, this sorts the corners, so a box with x1 = 300 and x2 =
                // 100 meets a window from 150 to 200. A NaN in x1 is passed on by std::max and
                // makes the comparison false, so the index is free to leave such a box out.
                const bool meets = std::max(b.x1, b.x2) >= left && std::min(b.x1, b.x2) <= right &&
                                   std::max(b.y1, b.y2) >= top && std::min(b.y1, b.y2) <= bottom;
                if (!meets) continue;
                EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), i)) << "box " << i;
            }
        }
    }
}

// Two placed nodes far apart, so that only their link can reach the window.
struct LinkCase {
    const char* name;
    Corners from;
    Corners to;
    bool drawn;
};

// In the first case both boxes lie outside, at x up to 560 and from 2000 on, but a line between
// them at a height of about 1110 passes through the window. Choosing links by their visible nodes
// would lose it.
TEST(GraphViewVisibleIndex, ALinkIsDrawnWhenItsLineOrHeadMeetsTheWindowWhereverItsEndsAre) {
    // The window is (1000, 1000)-(1400, 1300).
    const std::vector<LinkCase> cases = {
        {"crossing the window, both ends outside", {500, 1100, 560, 1120}, {2000, 1100, 2060, 1120}, true},
        {"crossing it from top to bottom", {1200, 200, 1260, 220}, {1200, 2000, 1260, 2020}, true},
        {"beside the window, both ends outside", {500, 200, 560, 220}, {2000, 200, 2060, 220}, false},
        {"below it", {500, 1500, 560, 1520}, {2000, 1700, 2060, 1720}, false},
        {"only the arrowhead reaches in", {1200, 200, 1260, 220}, {1200, 1305, 1260, 1325}, true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f(400, 300);
        f.model->MarkLaidOut();
        f.view->SetVirtualWidth(5000.0f);
        f.view->SetVirtualHeight(5000.0f);
        const auto a = f.AddNode({"Pump 12"}, c.from.x1, c.from.y1, c.from.x2, c.from.y2);
        const auto b = f.AddNode({"Valve 3"}, c.to.x1, c.to.y1, c.to.x2, c.to.y2);
        f.AddLink(a, b);
        // Both ends get their connection points once the link exists and before the paint that
        // draws it.
        for (const auto& node : {a, b}) node->ArrangeConnectors(QORMdgArrangeCentreLines, nullptr);
        f.host->SetScrollPosition(1000.0f, 1000.0f);
        f.Paint();
        // A link is drawn under and over the nodes.
        EXPECT_EQ(c.drawn ? 2u : 0u, f.CallsOf(Kind::DrawLines).size());
    }
}

}  // namespace
