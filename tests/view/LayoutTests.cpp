/*
 * Checks how a graph view sizes nodes, runs a layout pass and finds the nodes in its window. In a
 * pass the model places the nodes, the view moves them back so that an active node stays where it
 * was, measures the extremes, brings the graph to margins of 20 and 15, and sizes the canvas. That
 * last move happens at once or, with an active node and animation asked for, as a shift spread
 * over later frames. Most tests fix the model's result with Place, so that boxes, canvas and
 * diagnostic line can be worked out by hand. The visible list goes stale when a pass moves the
 * graph.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GraphViewFixtures.h"
#include "QORDiagnostics.h"
#include "QORMdgNodeAdapter.h"
#include "QORPixelImage.h"

namespace {

// Two opposite corners, with (x1, y1) at the top left. Equality is exact, which works because the
// expected coordinates are whole numbers or halves.
struct Box {
    double x1, y1, x2, y2;
    friend bool operator==(const Box&, const Box&) = default;
};

// GoogleTest finds this operator through the namespace of Box and uses it to print both boxes when
// a comparison fails.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

Box BoxOf(const QORIMdgNode_var& node) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    // A node without a box leaves the pointers null. The -999 corners stand for that case and
    // match no expected box, so it shows as a failed comparison and not as a crash.
    return p1 && p2 ? Box{p1->x, p1->y, p2->x, p2->y} : Box{-999, -999, -999, -999};
}

Box BoxOf(const GraphViewTestNode_var& node) { return BoxOf(QORIMdgNode_var(node.get())); }

// What one layout pass reports through the diagnostics sink, each line with
// its newline, as standard error shows it when no sink is installed.
std::string Trace(GraphViewFixture& f, unsigned char animate, HRESULT* rc = nullptr) {
    std::string text;
    // The sink writes into a local string by reference, so the previous sink must be back in place
    // before this function returns; a later line would otherwise be written to a destroyed string.
    const QORDiagnosticSink previous = QORSetDiagnosticSink([&](std::string_view line) {
        text.append(line);
        text += '\n';
    });
    const HRESULT result = f.view->DoLayout(animate);
    QORSetDiagnosticSink(previous);
    if (rc) *rc = result;
    return text;
}

std::vector<std::string> NamesOf(const QORListValQORBaseUnknown_var& nodes) {
    std::vector<std::string> names;
    for (const QORBaseUnknown_var& entry : nodes) {
        // An entry that is no test node, or has no text, becomes "?" and is not skipped, so it
        // still upsets a comparison of name lists.
        const auto* node = dynamic_cast<GraphViewTestNode*>(entry->GetImpl(0));
        names.push_back(node && !node->texts.empty() ? node->texts.front().Utf8() : "?");
    }
    return names;
}

// ---- node sizes ----

struct SizeCase {
    const char* name;
    std::vector<std::string> lines;
    float lineHeight;
    std::optional<int> maxTextWidth;
    std::optional<float> minNodeWidth;
    int imageWidth;  // 0: no image
    int imageHeight;
    double width;
    double height;
};

TEST(GraphViewLayout, ANodeIsSizedFromItsCroppedLinesItsImageAndTheMinimumWidth) {
    // Characters are 7 wide here. 17 of them and the ellipsis take 18 * 7 = 126, while one more
    // would take 133 and pass the limit of 128.
    const std::string longLine(30, 'x');  // 210 wide: cropped to 17 + "…", 126
    // Width is the widest line plus 14, where a first line that is not empty counts 24 more for
    // the icon: "Pump 12" gives 49 + 24 + 14 = 87. Height is the lines, 1 between neighbours, and
    // 12: two lines of 12 give 24 + 1 + 12 = 37, and no lines give -1 + 12 = 11. An image adds its
    // height plus 6, and needs its own width plus 14.
    const std::vector<SizeCase> cases = {
        {"two lines", {"Pump 12", "Type B"}, 12, {}, {}, 0, 0, 49 + 24 + 14, 37},
        {"no lines", {}, 12, {}, {}, 0, 0, 14, 11},
        {"an empty first line reserves no icon room", {"", "Type B"}, 12, {}, {}, 0, 0, 42 + 14, 37},
        {"only the first line counts the icon", {"Type B", "Pump 12 long"}, 12, {}, {}, 0, 0, 84 + 14, 37},
        {"a long line is cropped to 128", {longLine}, 12, {}, {}, 0, 0, 126 + 24 + 14, 24},
        {"a derived text limit", {"Pump 12 Type B"}, 12, 50, {}, 0, 0, 49 + 24 + 14, 24},
        {"a text height of 20", {"Pump 12", "Type B"}, 20, {}, {}, 0, 0, 87, 20 * 2 + 1 + 12},
        {"the minimum width wins", {"Pump 12"}, 12, {}, 200.0f, 0, 0, 200, 24},
        {"an image wider than the minimum", {"Pump 12"}, 12, {}, 100.0f, 120, 30, 134, 24 + 36},
        {"an image narrower than the text", {"Pump 12"}, 12, {}, {}, 20, 10, 87, 24 + 16},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f;
        // Metrics and limits must be set before the sizing call below, which reads them.
        f.surface.Metrics().LineHeight = c.lineHeight;
        f.view->maxTextWidth = c.maxTextWidth;
        f.view->minNodeWidth = c.minNodeWidth;
        // The box starts out 1 by 1, so the check shows that sizing keeps the top left corner and
        // replaces the opposite one.
        auto node = f.AddNode(c.lines, 10, 20, 11, 21);
        if (c.imageWidth) node->SetImage(QORVar<QORPixelImage>::Adopt(new QORPixelImage(c.imageWidth, c.imageHeight)));
        EXPECT_EQ(S_OK, f.view->ComputeNodeSize(QORIMdgNode_var(node.get())));
        EXPECT_EQ((Box{10, 20, 10 + c.width, 20 + c.height}), BoxOf(node));
    }
}

TEST(GraphViewLayout, SizingFailsWithoutModelNodeOrBox) {
    GraphViewFixture f;
    auto node = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    // An adapter created without arguments has no box, so there is no corner to size from.
    auto boxless = QORIMdgNode_var::Adopt(new QORMdgNodeAdapter);
    EXPECT_EQ(E_FAIL, f.view->ComputeNodeSize(nullptr));
    EXPECT_EQ(E_FAIL, f.view->ComputeNodeSize(boxless));
    f.view->SetGraphModel(nullptr);
    // The same node would be sized with a model bound, so the failure here comes from the missing
    // model. The check below shows that the failed call left the box untouched.
    EXPECT_EQ(E_FAIL, f.view->ComputeNodeSize(QORIMdgNode_var(node.get())));
    EXPECT_EQ((Box{0, 0, 0, 0}), BoxOf(node));
}

// ---- the layout pass ----

TEST(GraphViewLayout, AFirstLayoutMovesTheGraphToTheMarginsAndSizesTheCanvas) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    auto b = f.AddNode({"Valve 3"}, 0, 0, 0, 0);
    // Place fixes the box that the model's layout will give this node, whatever size the view
    // computed before.
    f.model->Place(QORIMdgNode_var(a.get()), 0, 0, 100, 37);
    f.model->Place(QORIMdgNode_var(b.get()), 200, 163, 300, 200);
    // S_FALSE differs from both S_OK and the E_FAIL that rc starts with, so it can only have come
    // through from the model's layout.
    f.model->layoutResult = S_FALSE;

    HRESULT rc = E_FAIL;
    EXPECT_EQ("DoLayout() minX:0 minY:0 offsetX:20.000000 offsetY:15.000000 widthMax:340, heightMax:230 "
              "height:300 width:400\n",
              Trace(f, 1, &rc));
    EXPECT_EQ(S_FALSE, rc);  // the layout's own result
    EXPECT_EQ((Box{20, 15, 120, 52}), BoxOf(a));
    EXPECT_EQ((Box{220, 178, 320, 215}), BoxOf(b));
    // The right edge 300 moves to 320 and gets another 20 behind it; the bottom 200 becomes 215
    // and then 230.
    EXPECT_EQ(340.0f, f.view->GetVirtualWidth());
    EXPECT_EQ(230.0f, f.view->GetVirtualHeight());
    EXPECT_EQ(12.0f, f.view->GetScrollStepX());
    EXPECT_EQ(12.0f, f.view->GetScrollStepY());
    EXPECT_EQ(1, f.view->_VisibleNodesDirty);
    // Without an active node there is no position to keep, so the graph moves at once although
    // animation was asked for.
    EXPECT_EQ(0, f.view->_AnimShiftX);
    EXPECT_EQ(-4, f.view->AnimationProgress());  // no shift animation
    // The pass settles the model's request, so a second pass would have nothing to do.
    EXPECT_EQ(0, f.model->IsLayoutNeeded());
}

TEST(GraphViewLayout, WithoutASinkTheTraceGoesToStandardErrorWordForWord) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    f.model->Place(QORIMdgNode_var(a.get()), 0, 0, 300, 200);
    testing::internal::CaptureStderr();
    // Called directly, because Trace would install a sink and keep the line away from standard
    // error.
    f.view->DoLayout(0);
    EXPECT_EQ("DoLayout() minX:0 minY:0 offsetX:20.000000 offsetY:15.000000 widthMax:340, heightMax:230 "
              "height:300 width:400\n",
              testing::internal::GetCapturedStderr());
}

TEST(GraphViewLayout, AFirstLayoutWithoutAnimationStillGivesTheCanvasItsMargins) {
    // The graph is moved at once either way, so the canvas must count the
    // move: measured before it, 300 by 200 would cut off its last 20 by 15.
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    f.model->Place(QORIMdgNode_var(a.get()), 0, 0, 300, 200);
    EXPECT_EQ("DoLayout() minX:0 minY:0 offsetX:20.000000 offsetY:15.000000 widthMax:340, heightMax:230 "
              "height:300 width:400\n",
              Trace(f, 0));
    EXPECT_EQ((Box{20, 15, 320, 215}), BoxOf(a));
}

TEST(GraphViewLayout, AnEmptyGraphMeasuresMinusOneEverywhere) {
    GraphViewFixture f(400, 300);
    f.model->scriptedLayout = true;
    // With -1 for the four extremes, the offset to the left margin is 20 - (-1) = 21, and the
    // canvas is -1 + 21 + 20 = 40 wide. The same sum with 15 gives 16 and 30.
    EXPECT_EQ("DoLayout() minX:-1 minY:-1 offsetX:21.000000 offsetY:16.000000 widthMax:40, heightMax:30 "
              "height:300 width:400\n",
              Trace(f, 1));
    EXPECT_EQ(40.0f, f.view->GetVirtualWidth());
    EXPECT_EQ(30.0f, f.view->GetVirtualHeight());
}

TEST(GraphViewLayout, AGraphLeftOfAndAboveTheOriginIsMeasuredByItsOwnExtremes) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    auto b = f.AddNode({"Valve 3"}, 0, 0, 0, 0);
    f.model->Place(QORIMdgNode_var(a.get()), -300, -200, -150, -120);
    f.model->Place(QORIMdgNode_var(b.get()), -100, -50, -10, -5);
    // The right edge lies at -10, so the canvas is -10 + 320 + 20 = 330 wide. A maximum that
    // started from 0 would make it 340.
    EXPECT_EQ("DoLayout() minX:-300 minY:-200 offsetX:320.000000 offsetY:215.000000 widthMax:330, heightMax:225 "
              "height:300 width:400\n",
              Trace(f, 1));
    EXPECT_EQ((Box{20, 15, 170, 95}), BoxOf(a));
    EXPECT_EQ((Box{220, 165, 310, 210}), BoxOf(b));
}

struct ExtremesCase {
    const char* name;
    std::vector<Box> boxes;  // a box of x1 > x2 stands for a node without box
    int shiftX;
    int shiftDoneX;
    Box expected;  // minX, minY, maxX, maxY
};

TEST(GraphViewLayout, ExtremesCountEveryBoxWhereThePendingShiftWillPutIt) {
    // The list below includes a graph whose minimum is really -1. That value also stands for
    // "nothing measured", so a later box at 5 must not replace it.
    const Box none{1, 1, 0, 0};
    const std::vector<ExtremesCase> cases = {
        {"empty list", {}, 0, 0, {-1, -1, -1, -1}},
        {"only nodes without box", {none, none}, 0, 0, {-1, -1, -1, -1}},
        {"left of and above -1", {{-50, -40, -20, -10}}, 0, 0, {-50, -40, -20, -10}},
        {"a minimum of exactly -1 stays", {{-1, -1, 10, 10}, {5, 5, 30, 20}}, 0, 0, {-1, -1, 30, 20}},
        {"nodes without box are skipped", {none, {5, 6, 7, 8}, none}, 0, 0, {5, 6, 7, 8}},
        {"the pending part of the shift counts", {{0, 0, 10, 10}}, 10, 4, {6, 0, 16, 10}},
    };
    for (const ExtremesCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f;
        QORListValQORBaseUnknown_var nodes;
        // This object is no node and heads each list, so even the "empty list" case has an entry
        // that must be passed over.
        nodes.Append(QORBaseUnknown_var::Adopt(new GraphViewTestObject("not a node")));
        for (const Box& b : c.boxes) {
            if (b.x1 > b.x2) {
                nodes.Append(QORBaseUnknown_var::Adopt(new QORMdgNodeAdapter));
                continue;
            }
            auto node = GraphViewTestNode_var::Adopt(new GraphViewTestNode);
            node->SetBox(b.x1, b.y1, b.x2, b.y2);
            nodes.Append(QORBaseUnknown_var(node.get()));
        }
        // What is still pending is the shift minus the part already done: 10 - 4 = 6, so a box
        // from 0 to 10 is counted as 6 to 16. The y fields stay 0, so y is not moved.
        f.view->_AnimShiftX = c.shiftX;
        f.view->_AnimShiftDoneX = c.shiftDoneX;
        // Zeros, so that the -1 expected for an empty list has to be written by the call.
        Box got{0, 0, 0, 0};
        EXPECT_EQ(S_OK, f.view->_GetMinMaxCoordinates(nodes, got.x1, got.y1, got.x2, got.y2));
        EXPECT_EQ(c.expected, got);
    }
}

struct KeepCase {
    const char* name;
    unsigned char animate;
    Box activeAfterPass;
    int shiftX;
    int shiftY;
    float canvasWidth;
    float canvasHeight;
    int progress;
};

TEST(GraphViewLayout, TheActiveNodeStaysWhereItWasAndTheMoveToTheMarginsWaitsForTheAnimation) {
    // Before: the active node at (50, 60). The layout puts it at (0, 0) and
    // the other node at (100, 100); the pass moves both back by (50, 60), so
    // the graph starts at (50, 60) and the margins are 30 and 45 away.
    const std::vector<KeepCase> cases = {
        {"animated", 1, {50, 60, 150, 84}, -30, -45, 250 - 30 + 20, 184 - 45 + 15, 0},
        {"not animated", 0, {50, 60, 150, 84}, 0, 0, 250, 184, -4},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f(400, 300);
        auto active = f.AddNode({"Pump 12"}, 50, 60, 80, 90);
        auto other = f.AddNode({"Valve 3"}, 0, 0, 0, 0);
        // The active object must be known before the pass, which has to note its position before
        // the layout changes it.
        f.model->SetActiveObject(QORBaseUnknown_var(active.get()));
        f.model->Place(QORIMdgNode_var(active.get()), 0, 0, 100, 24);
        f.model->Place(QORIMdgNode_var(other.get()), 100, 100, 200, 124);
        Trace(f, c.animate);
        EXPECT_EQ(c.activeAfterPass, BoxOf(active));
        EXPECT_EQ((Box{150, 160, 250, 184}), BoxOf(other));
        EXPECT_EQ(c.shiftX, f.view->_AnimShiftX);
        EXPECT_EQ(c.shiftY, f.view->_AnimShiftY);
        EXPECT_EQ(c.canvasWidth, f.view->GetVirtualWidth());
        EXPECT_EQ(c.canvasHeight, f.view->GetVirtualHeight());
        EXPECT_EQ(c.progress, f.view->AnimationProgress());

        f.RunAnimation();  // an animated move ends at the margins
        // The shift of (-30, -45) takes the corner (50, 60) to (20, 15). Without animation nothing
        // is pending, so the box stays where the pass left it.
        const Box expected = c.animate ? Box{20, 15, 120, 39} : c.activeAfterPass;
        EXPECT_EQ(expected, BoxOf(active));
        // A finished shift clears both its total and its done part, so the next measurement adds
        // nothing for it.
        EXPECT_EQ(0, f.view->_AnimShiftX);
        EXPECT_EQ(0, f.view->_AnimShiftDoneX);
    }
}

TEST(GraphViewLayout, APassDuringARunningShiftMovesWhatIsLeftNotTheWholeShiftAgain) {
    GraphViewFixture f(400, 300);
    auto active = f.AddNode({"Pump 12"}, 50, 60, 80, 90);
    auto other = f.AddNode({"Valve 3"}, 0, 0, 0, 0);
    f.model->SetActiveObject(QORBaseUnknown_var(active.get()));
    f.model->Place(QORIMdgNode_var(active.get()), 0, 0, 100, 24);
    f.model->Place(QORIMdgNode_var(other.get()), 100, 100, 200, 124);
    Trace(f, 1);  // a shift of (-30, -45) to the margins
    f.clock.AdvanceBy(180);
    ASSERT_NE(0, f.view->_AnimShiftDoneX);  // three frames applied part of it

    // The first pass has settled the model's request, so without a new one the second pass would
    // return at once.
    f.model->RequestLayout();  // the same layout again, mid-way
    Trace(f, 1);
    f.RunAnimation();
    // These are the boxes an uninterrupted shift ends with. Applying the whole (-30, -45) again to
    // boxes already partly moved would carry the graph past the margins.
    EXPECT_EQ((Box{20, 15, 120, 39}), BoxOf(active));
    EXPECT_EQ((Box{120, 115, 220, 139}), BoxOf(other));
}

TEST(GraphViewLayout, APassOnlyRunsWhenTheModelAsksForIt) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 5, 5, 10, 10);
    f.model->MarkLaidOut();
    // 77 is an arbitrary width that would be overwritten if the pass ran.
    f.view->SetVirtualWidth(77);
    f.view->_ComputeVisibleNodes();
    HRESULT rc = E_FAIL;
    EXPECT_EQ("", Trace(f, 1, &rc));
    EXPECT_EQ(S_OK, rc);
    EXPECT_EQ((Box{5, 5, 10, 10}), BoxOf(a));
    EXPECT_EQ(77.0f, f.view->GetVirtualWidth());
    EXPECT_EQ(0, f.view->_VisibleNodesDirty);

    f.view->SetGraphModel(nullptr);
    // This request goes to a model that is no longer bound, so the view has nothing to lay out and
    // still reports S_OK.
    f.model->RequestLayout();
    EXPECT_EQ("", Trace(f, 1, &rc));
    EXPECT_EQ(S_OK, rc);
}

TEST(GraphViewLayout, AFailedLayoutIsReportedAfterThePassHasRunToItsEnd) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    f.model->Place(QORIMdgNode_var(a.get()), 0, 0, 300, 200);
    f.model->layoutResult = E_FAIL;
    HRESULT rc = S_OK;
    EXPECT_NE("", Trace(f, 1, &rc));
    EXPECT_EQ(E_FAIL, rc);
    // The boxes are moved and the canvas is sized in spite of the failure; the error reaches the
    // caller only as the return value.
    EXPECT_EQ((Box{20, 15, 320, 215}), BoxOf(a));
    EXPECT_EQ(340.0f, f.view->GetVirtualWidth());
}

TEST(GraphViewLayout, WhenTheNodesCannotBeReadNoneIsSized) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    f.model->scriptedLayout = true;
    // With the nodes unreadable, the pass works on an empty list and measures the same -1 extremes
    // as an empty graph.
    f.model->updateResult = E_FAIL;
    HRESULT rc = E_FAIL;
    EXPECT_EQ("DoLayout() minX:-1 minY:-1 offsetX:21.000000 offsetY:16.000000 widthMax:40, heightMax:30 "
              "height:300 width:400\n",
              Trace(f, 1, &rc));
    // The result is still that of the model's layout, so the failed read does not show in it.
    EXPECT_EQ(S_OK, rc);
    EXPECT_EQ((Box{0, 0, 0, 0}), BoxOf(a));
}

TEST(GraphViewLayout, TheLayeredLayoutEndsAtTheMarginsWithTheCanvasAroundIt) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    auto b = f.AddNode({"Valve 3"}, 0, 0, 0, 0);
    auto c = f.AddNode({"Tank 1"}, 0, 0, 0, 0);
    f.AddLink(a, b);
    f.AddLink(a, c);
    // No box was fixed with Place, so the model's own layout runs and the test checks relations
    // between boxes, not fixed positions.
    Trace(f, 1);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& node : {a, b, c}) {
        const Box box = BoxOf(node);
        EXPECT_EQ(24.0, box.y2 - box.y1);  // one line at text height 12
        minX = std::min(minX, box.x1);
        minY = std::min(minY, box.y1);
        maxX = std::max(maxX, box.x2);
        maxY = std::max(maxY, box.y2);
    }
    EXPECT_EQ(20.0, minX);
    EXPECT_EQ(15.0, minY);
    // The edges are read after the move, so they already contain the left and top margins and one
    // further margin completes the canvas.
    EXPECT_EQ(static_cast<float>(maxX + 20.0), f.view->GetVirtualWidth());
    EXPECT_EQ(static_cast<float>(maxY + 15.0), f.view->GetVirtualHeight());
    EXPECT_LT(BoxOf(a).y2, BoxOf(b).y1);  // layered: the source above its targets
}

// ---- visible nodes ----

TEST(GraphViewLayout, TheVisibleNodesAreThoseWhoseBoxMeetsTheWindowEdgesIncluded) {
    // Window: scroll (100.7, 50.2), truncated to (100, 50), and 400 by 300.
    struct Row {
        const char* name;
        Box box;
        bool visible;
    };
    const std::vector<Row> rows = {
        {"inside", {200, 100, 250, 150}, true},
        {"touches the left edge", {50, 100, 100, 150}, true},
        {"just left of it", {50, 100, 99.5, 150}, false},
        {"touches the right edge", {500, 100, 550, 150}, true},
        {"just right of it", {500.5, 100, 550, 150}, false},
        {"touches the top edge", {200, 0, 250, 50}, true},
        {"just above it", {200, 0, 250, 49.5}, false},
        {"touches the bottom edge", {200, 350, 250, 400}, true},
        {"just below it", {200, 350.5, 250, 400}, false},
        {"covers the window", {0, 0, 1000, 1000}, true},
    };
    GraphViewFixture f(400, 300);
    f.model->MarkLaidOut();
    f.host->SetScrollPosition(100.7f, 50.2f);
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        f.AddNode({row.name}, row.box.x1, row.box.y1, row.box.x2, row.box.y2);
        if (row.visible) expected.push_back(row.name);
    }
    f.model->AddNode(QORIMdgNode_var::Adopt(new QORMdgNodeAdapter));  // no box: never visible
    QORListValQORBaseUnknown_var visible;
    ASSERT_EQ(S_OK, f.view->GetVisibleNodes(visible));
    // The expected names are in the order of insertion, so the list must keep the model's order as
    // well.
    EXPECT_EQ(expected, NamesOf(visible));
    EXPECT_EQ(0, f.view->_VisibleNodesDirty);
}

TEST(GraphViewLayout, TheVisibleListFollowsBoxesMovedBehindTheViewsBackAndTheScroll) {
    GraphViewFixture f(400, 300);
    f.model->MarkLaidOut();
    // The wide canvas leaves room for the scroll to 1700 further down.
    f.view->SetVirtualWidth(5000);
    auto a = f.AddNode({"Pump 12"}, 10, 10, 50, 30);
    QORListValQORBaseUnknown_var visible;
    f.view->GetVisibleNodes(visible);
    ASSERT_EQ(1, visible.Size());

    a->SetBox(2000, 10, 2050, 30);  // moved behind the view's back, out of the window
    f.view->GetVisibleNodes(visible);
    EXPECT_EQ(0, visible.Size());
    // The window now spans 1700 to 2100, which takes in the moved box at 2000 and the one added
    // below at 1800.
    f.host->SetScrollPosition(1700.0f, 0.0f);
    f.view->GetVisibleNodes(visible);
    EXPECT_EQ(1, visible.Size());
    f.AddNode({"Valve 3"}, 1800, 10, 1850, 30);  // added behind its back, in the window
    f.view->GetVisibleNodes(visible);
    EXPECT_EQ(2, visible.Size());
}

TEST(GraphViewLayout, AFailureToReadTheNodesLeavesAnEmptyCurrentList) {
    GraphViewFixture f(400, 300);
    f.model->MarkLaidOut();
    f.AddNode({"Pump 12"}, 10, 10, 50, 30);
    QORListValQORBaseUnknown_var visible;
    ASSERT_EQ(S_OK, f.view->GetVisibleNodes(visible));
    // The scroll makes the list stale, so the next call has to read the nodes again and meets the
    // failure.
    f.host->SetScrollPosition(1.0f, 0.0f);
    f.model->updateResult = E_FAIL;
    EXPECT_EQ(E_FAIL, f.view->GetVisibleNodes(visible));
    EXPECT_EQ(1, visible.Size());  // the caller's list is left as it was
    EXPECT_EQ(0, f.view->_VisibleNodes.Size());
    // The emptied list counts as current after the failure, so the flag alone does not call for
    // another attempt.
    EXPECT_EQ(0, f.view->_VisibleNodesDirty);

    // Without a model, list and flag stay as they are.
    f.view->_VisibleNodesDirty = 1;
    f.view->SetGraphModel(nullptr);
    EXPECT_EQ(S_OK, f.view->_ComputeVisibleNodes());
    EXPECT_EQ(1, f.view->_VisibleNodesDirty);
}

TEST(GraphViewLayout, TranslatingMovesEveryBoxAndItsConnectorsOrNothingAtAll) {
    GraphViewFixture f(400, 300);
    f.model->MarkLaidOut();
    auto a = f.AddNode({"Pump 12"}, 10, 10, 50, 30);
    auto b = f.AddNode({"Valve 3"}, 10, 100, 50, 120);
    const QORIMdgLink_var link = f.AddLink(a, b);
    // The connectors need positions before the test can see them move along with the boxes.
    a->ArrangeConnectors(QORMdgArrangeCentreLines, nullptr);
    b->ArrangeConnectors(QORMdgArrangeCentreLines, nullptr);
    QORIMdgConnector* end = nullptr;
    link->GetConnector(QORMdgTo, end);
    // GetConnector hands over a reference, which Adopt takes charge of and later releases.
    const auto target = QORIMdgConnector_var::Adopt(end);
    QORMathPoint2D* before = nullptr;
    target->GetPosition(before);
    ASSERT_NE(nullptr, before);
    // Copied by value, because the pointer may lead to the connector's own point, which would
    // change with the translation.
    const QORMathPoint2D start = *before;

    QORListValQORBaseUnknown_var nodes;
    f.model->GetNodes(nodes);
    f.view->_ComputeVisibleNodes();
    // A zero offset is a complete no-op: the boxes stay and the visible list is not marked stale.
    EXPECT_EQ(S_OK, f.view->_TranslateAllNodes(nodes, 0.0, 0.0));
    EXPECT_EQ(0, f.view->_VisibleNodesDirty);
    EXPECT_EQ((Box{10, 10, 50, 30}), BoxOf(a));

    EXPECT_EQ(S_OK, f.view->_TranslateAllNodes(nodes, 10.0, 20.0));
    EXPECT_EQ(1, f.view->_VisibleNodesDirty);
    EXPECT_EQ((Box{20, 30, 60, 50}), BoxOf(a));
    EXPECT_EQ((Box{20, 120, 60, 140}), BoxOf(b));
    QORMathPoint2D* after = nullptr;
    target->GetPosition(after);
    ASSERT_NE(nullptr, after);
    // The link's end moved by the same (10, 20) as the box it is attached to, so the two stay
    // joined.
    EXPECT_EQ(QORMathPoint2D(start.x + 10, start.y + 20), *after);
}

}  // namespace
