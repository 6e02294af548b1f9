/*
 * Compares the surface calls recorded while the view paints nodes, whole graphs, the pick pass and
 * a centred message. Most node tests share a scene with one hand-placed node and call
 * DrawGraphNode directly; the graph tests go through a full paint, which adds layout, visibility
 * and the order of links and nodes. Expected calls are written as literal coordinates, so they
 * depend on the text metrics of the test surface, 7 per character unless a test changes it.
 * Missing parts are tested as well, to show where painting stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphViewFixtures.h"
#include "QORMdgNodeAdapter.h"
#include "QORPixelImage.h"
#include "QORStaticIcon.h"

namespace {

using Kind = QORSurfaceCall::Kind;
using Args = std::vector<float>;

// Expected for the first line of a node's text and for the lines after it. The change comes with
// the second SetGAS of a node.
const QORGraphicAttributeSet kFirstLine(0xF9040400u, 0x000000FFu);
const QORGraphicAttributeSet kLaterLines(0xFF040400u, 0x323232FFu);

// The text is compared for DrawText alone, so other kinds can leave it out.
struct Call {
    Kind what;
    Args arguments;
    std::string text = "";
};

// A fatal check leaves just this function, not the test that called it, so a caller goes on after
// a wrong number of calls.
void ExpectCalls(const std::vector<Call>& expected, const std::vector<QORSurfaceCall>& calls) {
    ASSERT_EQ(expected.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].what, calls[i].What);
        EXPECT_EQ(expected[i].arguments, calls[i].Arguments);
        if (expected[i].what == Kind::DrawText) {
            EXPECT_EQ(expected[i].text, calls[i].Text.Utf8());
        }
    }
}

// One node drawn by hand: (100, 50)-(200, 100) on the canvas, three
// lines, no icon, both sides not expanded; 16 by 16 expand buttons.
struct NodeScene {
    NodeScene() {
        f.model->MarkLaidOut();
        node = f.AddNode({"Pump 12", "Type B", "Line 3"}, 100, 50, 200, 100);
        node->SetNeighbourCounts(1, 1);
    }
    HRESULT Draw() {
        // Clears the record first, so the calls seen afterwards belong to the latest draw alone,
        // also when a test draws twice.
        f.surface.ClearCalls();
        return f.view->DrawGraphNode(QORIMdgNode_var(node.get()));
    }
    void Select() { f.controller->AddToSelection(QORBaseUnknown_var(node->GetImpl(0)), 0); }

    GraphViewScopedIcon plus{"I_LumTreePlus", 32, 16, 16};
    GraphViewScopedIcon grayed{"I_LumTreePlusGrayed", 32, 16, 16};
    GraphViewFixture f{400, 300};
    GraphViewTestNode_var node;
};

TEST(GraphViewPaint, ANodeWithThreeLinesDrawsItsLinesAndBothButtons) {
    NodeScene s;
    // Selection gives the normal button image; a node neither selected nor connected would show
    // the greyed one.
    s.Select();
    ASSERT_EQ(S_OK, s.Draw());
    // Line 1 centred: ((100 - 49) * 0.5 - 7) + 108.
    ExpectCalls({{Kind::SetGAS, {}},
                 {Kind::DrawText, {126.5f, 56, 0}, "Pump 12"},
                 {Kind::SetGAS, {}},
                 {Kind::DrawText, {108, 69, 0}, "Type B"},
                 {Kind::DrawText, {108, 82, 0}, "Line 3"},
                 {Kind::DrawImage, {143, 42, 0.5f}},
                 {Kind::DrawImage, {143, 93, 0.5f}}},
                s.f.surface.GetCalls());
    // Text lines lie 13 apart, at 56, 69 and 82, and the later ones start 8 inside the box at 108.
    // The buttons straddle the top and bottom edges: 16 wide around the middle at 150 gives 143 to
    // within a pixel, and 42 is 50 less half a button.
    const auto& calls = s.f.surface.GetCalls();
    EXPECT_EQ(kFirstLine, calls[1].Attributes);
    EXPECT_EQ(kLaterLines, calls[3].Attributes);
    EXPECT_EQ(kLaterLines, calls[4].Attributes);
    EXPECT_EQ(s.f.view->_PlusIcon, calls[5].Image);
    EXPECT_EQ(16, calls[5].ImageWidth);
}

TEST(GraphViewPaint, TheNodeFollowsTheScrollUnlessALayoutWidgetHostsTheView) {
    struct Row {
        const char* name;
        bool hosted;
        float x;
        float y;
    };
    // Scrolling by (10, 20) takes the second line from (108, 69) to (98, 49). In a hosted view the
    // same offset leaves it at its canvas position.
    for (const Row& row : {Row{"scrolled to (10, 20)", false, 98, 49}, Row{"hosted", true, 108, 69}}) {
        SCOPED_TRACE(row.name);
        NodeScene s;
        s.f.view->SetVirtualWidth(1000);
        s.f.view->SetVirtualHeight(1000);
        s.f.host->SetScrollPosition(10, 20);
        if (row.hosted) s.f.host->SetLayoutWidget(400, 300, 10, 20);
        s.Draw();
        const auto texts = s.f.CallsOf(Kind::DrawText);
        ASSERT_EQ(3u, texts.size());
        // The second line is used because its x does not depend on the width of the text, unlike
        // the centred first line.
        EXPECT_EQ((Args{row.x, row.y, 0}), texts[1].Arguments);
    }
}

TEST(GraphViewPaint, IconOverlayAndImageSitAroundTheText) {
    NodeScene s;
    GraphViewScopedIcon icon("I_TestIcon", 12, 12, 12);
    GraphViewScopedIcon mask("I_TestMask", 12, 6, 6);
    // Two lines instead of three leave the next slot free, and the image lands there, at y = 69 +
    // 13 = 82.
    s.node->texts = {"Pump 12", "Type B"};
    s.node->icon = "I_TestIcon";
    s.node->mask = "I_TestMask";
    s.node->maskX = 3;
    s.node->maskY = 2;
    s.node->SetImage(QORVar<QORPixelImage>::Adopt(new QORPixelImage(30, 20)));
    s.node->SetNeighbourCounts(-1, -1);  // expanded: no buttons
    s.Draw();
    // The first line keeps 8 clear of the icon: 108 + 12 + 7 beats 126.5.
    ExpectCalls({{Kind::DrawImage, {107, 57, 0.5f}},
                 {Kind::DrawImage, {110, 60, 0.5f}},
                 {Kind::SetGAS, {}},
                 {Kind::DrawText, {127, 56, 0}, "Pump 12"},
                 {Kind::SetGAS, {}},
                 {Kind::DrawText, {108, 69, 0}, "Type B"},
                 {Kind::DrawImage, {108, 82, 0.5f}}},
                s.f.surface.GetCalls());
    const auto& calls = s.f.surface.GetCalls();
    EXPECT_EQ(icon.Get(), calls[0].Image);
    EXPECT_EQ(mask.Get(), calls[1].Image);
    // The node's image is drawn at its own width of 30, not stretched to the box.
    EXPECT_EQ(30, calls[6].ImageWidth);
}

TEST(GraphViewPaint, AnEmptyLineIsSkippedAndAnEmptySecondLineKeepsTheFirstLineAttributes) {
    NodeScene s;
    s.node->texts = {"A", "", "C"};
    s.node->SetNeighbourCounts(-1, -1);
    s.Draw();
    // One character is 7 wide, so the first line starts at (100 - 7) * 0.5 - 7 + 108 = 147.5. The
    // empty line draws nothing but keeps its height, and "C" stays at 82.
    ExpectCalls({{Kind::SetGAS, {}}, {Kind::DrawText, {147.5f, 56, 0}, "A"}, {Kind::DrawText, {108, 82, 0}, "C"}},
                s.f.surface.GetCalls());
    // The switch to the later attributes belongs to the second line. As that is empty, the third
    // is drawn with those of the first.
    EXPECT_EQ(kFirstLine, s.f.surface.GetCalls()[2].Attributes);
}

TEST(GraphViewPaint, TheBackgroundIsAskedForInTheNodeStateAndCoversTheBoxPlusItsShadow) {
    struct Row {
        const char* name;
        bool highlighted;
        bool selected;
    };
    for (const Row& row : {Row{"plain", false, false}, Row{"highlighted", true, false}, Row{"selected", false, true},
                           Row{"both", true, true}}) {
        SCOPED_TRACE(row.name);
        NodeScene s;
        s.node->SetNeighbourCounts(-1, -1);
        // Deliberately smaller than the node, to tell a resized copy from the image itself.
        s.f.model->background = QORVar<QORPixelImage>::Adopt(new QORPixelImage(10, 10));
        if (row.highlighted) s.f.controller->SetHighlighted(QORBaseUnknown_var(s.node->GetImpl(0)));
        if (row.selected) s.Select();
        s.Draw();
        ASSERT_EQ(1u, s.f.model->backgroundRequests.size());
        const auto& request = s.f.model->backgroundRequests[0];
        EXPECT_EQ(row.highlighted ? 1 : 0, request.highlighted);
        EXPECT_EQ(row.selected ? 1 : 0, request.selected);
        // The box is 100 by 50, and the shadow adds 6 each way.
        EXPECT_EQ(106, request.width);
        EXPECT_EQ(56, request.height);
        const auto& first = s.f.surface.GetCalls().front();
        EXPECT_EQ(Kind::DrawImage, first.What);
        EXPECT_EQ((Args{99, 50, 0.5f}), first.Arguments);
        EXPECT_EQ(106, first.ImageWidth);  // a resized copy, not the model's image
        EXPECT_EQ(56, first.ImageHeight);
        // Just the model's own reference is left, so the view has released the image it was given.
        EXPECT_EQ(1u, s.f.model->background->GetRefCount());
    }
}

TEST(GraphViewPaint, ButtonsShowOnTheSidesNotExpandedAndAreGreyedAwayFromTheActiveNode) {
    struct Row {
        const char* name;
        bool selected;
        bool connected;
        int incoming;  // neighbour counts: 1 is more than the 0 links attached
        int outgoing;
        std::vector<float> buttonYs;
        bool grayed;
    };
    // A side counts as expanded when its neighbour count does not exceed the links attached, which
    // -1 against 0 ensures. The upper button, at 42, belongs to the incoming side and the lower
    // one, at 93, to the outgoing side.
    const std::vector<Row> rows = {
        {"selected", true, false, 1, 1, {42, 93}, false},
        {"neither selected nor connected", false, false, 1, 1, {42, 93}, true},
        {"connected to the active node", false, true, 1, 1, {42, 93}, false},
        {"expanded both ways", true, false, -1, -1, {}, false},
        {"expanded incoming only", true, false, -1, 1, {93}, false},
        {"expanded outgoing only", true, false, 1, -1, {42}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NodeScene s;
        s.node->SetNeighbourCounts(row.incoming, row.outgoing);
        if (row.selected) s.Select();
        if (row.connected) {
            // Being active does not select the node here, so this row shows that connection alone
            // is enough for the normal image.
            s.f.model->SetActiveObject(QORBaseUnknown_var(s.node.get()));
            QORListValQORBaseUnknown_var refreshed;
            s.f.model->GetNodes(refreshed);  // walks the neighbourhood
        }
        s.Draw();
        const auto images = s.f.CallsOf(Kind::DrawImage);
        ASSERT_EQ(row.buttonYs.size(), images.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ((Args{143, row.buttonYs[i], 0.5f}), images[i].Arguments);
            EXPECT_EQ(row.grayed ? s.f.view->_PlusGrayedIcon : s.f.view->_PlusIcon, images[i].Image);
        }
    }
}

TEST(GraphViewPaint, TheButtonImagesAreTheViewsOwnCopiesMadeOnce) {
    NodeScene s;
    s.Draw();
    QORPixelImage* plus = s.f.view->_PlusIcon;
    ASSERT_NE(nullptr, plus);
    EXPECT_NE(s.plus.Get(), plus);
    // One reference, held by the view itself. The second draw must find the copy in place, since a
    // new one for each draw would change the pointer.
    EXPECT_EQ(1u, plus->GetRefCount());
    s.Draw();
    EXPECT_EQ(plus, s.f.view->_PlusIcon);
}

TEST(GraphViewPaint, ANodeIsNotDrawnWithoutModelControllerNodeOrBox) {
    struct Row {
        const char* name;
        // Null in the two rows where the view is complete and the node is at fault; boxless then
        // tells which kind of node is passed.
        void (*breakIt)(NodeScene&);
        bool boxless;
    };
    const std::vector<Row> rows = {
        {"no model", [](NodeScene& s) { s.f.view->SetGraphModel(nullptr); }, false},
        {"no controller", [](NodeScene& s) { s.f.view->SetGraphController(nullptr); }, false},
        {"no node", nullptr, false},
        {"a node without box", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NodeScene s;
        if (row.breakIt) row.breakIt(s);
        QORIMdgNode_var target(s.node.get());
        // The bare adapter stands for a node without a box, the empty pointer for no node at all.
        if (!row.breakIt) target = row.boxless ? QORIMdgNode_var::Adopt(new QORMdgNodeAdapter) : QORIMdgNode_var();
        s.f.surface.ClearCalls();
        EXPECT_EQ(E_FAIL, s.f.view->DrawGraphNode(target));
        EXPECT_TRUE(s.f.surface.GetCalls().empty());
        // The button images are made on the first successful draw, so a null here shows that the
        // failure came before that.
        EXPECT_EQ(nullptr, s.f.view->_PlusIcon);
    }
}

TEST(GraphViewPaint, ANodeGivesTheResultOfItsTextsAfterDrawingEverything) {
    for (const HRESULT result : {S_FALSE, E_FAIL}) {
        SCOPED_TRACE(result);
        NodeScene s;
        // Both a success code and a failure are tried. Neither shortens the drawing, and the three
        // lines and two buttons are there; the result is merely passed on to the caller.
        s.f.model->textsResult = result;
        EXPECT_EQ(result, s.Draw());
        EXPECT_EQ(2u, s.f.CallsOf(Kind::DrawImage).size());
        EXPECT_EQ(3u, s.f.CallsOf(Kind::DrawText).size());
    }
}

TEST(GraphViewPaint, APaintDrawsLinksThenTheVisibleNodesThenTheLinksAgain) {
    GraphViewFixture f(400, 300);
    f.model->MarkLaidOut();
    auto a = f.AddNode({"Pump 12"}, 20, 15, 100, 39);
    auto b = f.AddNode({"Valve 3"}, 20, 200, 100, 224);
    // Outside the window of 400 by 300, so it must leave no trace among the calls.
    f.AddNode({"Far away"}, 2000, 2000, 2080, 2024);
    f.AddLink(a, b);
    // Gives the link's ends a place; without one the link would record its attributes and no line
    // or triangle. Both nodes need it, as each holds one end.
    a->ArrangeConnectors(QORMdgArrangeCentreLines, nullptr);
    b->ArrangeConnectors(QORMdgArrangeCentreLines, nullptr);
    f.Paint();
    std::vector<Kind> kinds;
    std::vector<std::string> texts;
    for (const QORSurfaceCall& call : f.surface.GetCalls()) {
        kinds.push_back(call.What);
        if (call.What == Kind::DrawText) texts.push_back(call.Text.Utf8());
    }
    const std::vector<Kind> link = {Kind::SetGAS, Kind::DrawLines, Kind::FillPolygon};
    const std::vector<Kind> node = {Kind::SetGAS, Kind::DrawText};
    // Ten calls in all: three for the link, two for each visible node, and three for the link
    // again.
    std::vector<Kind> expected = link;
    expected.insert(expected.end(), node.begin(), node.end());
    expected.insert(expected.end(), node.begin(), node.end());
    expected.insert(expected.end(), link.begin(), link.end());
    EXPECT_EQ(expected, kinds);
    EXPECT_EQ((std::vector<std::string>{"Pump 12", "Valve 3"}), texts);
    EXPECT_EQ(2u, f.model->linkAttributeDarkFlags.size());  // asked at each of the two passes
}

TEST(GraphViewPaint, NothingIsPaintedWithoutModelGraphLayoutOrNodes) {
    struct Row {
        const char* name;
        void (*setUp)(GraphViewFixture&);
    };
    // The rows stop the paint at successive stages: no model, nothing to show, a layout that
    // fails, and nodes that cannot be fetched. The node in the last row lies inside the window, so
    // it would be drawn if reading it worked.
    const std::vector<Row> rows = {
        {"no model", [](GraphViewFixture& f) { f.view->SetGraphModel(nullptr); }},
        {"an empty graph", [](GraphViewFixture& f) { f.model->MarkLaidOut(); }},
        {"the layout fails",
         [](GraphViewFixture& f) {
             f.AddNode({"Pump 12"}, 0, 0, 0, 0);
             f.model->scriptedLayout = true;
             f.model->layoutResult = E_FAIL;
         }},
        {"the nodes cannot be read",
         [](GraphViewFixture& f) {
             f.model->MarkLaidOut();
             f.AddNode({"Pump 12"}, 20, 15, 100, 39);
             f.model->updateResult = E_FAIL;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GraphViewFixture f(400, 300);
        row.setUp(f);
        testing::internal::CaptureStderr();
        f.Paint();
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(f.surface.GetCalls().empty());
    }
}

TEST(GraphViewPaint, ThePickPassFillsTheWholeCanvas) {
    GraphViewFixture f(400, 300);
    f.view->SetVirtualWidth(900);
    f.view->SetVirtualHeight(700);
    f.view->PaintForPick();
    // The rectangle has the size of the canvas, 900 by 700, and not that of the window.
    ExpectCalls({{Kind::FillRect, {0, 0, 900, 700}}}, f.surface.GetCalls());
}

TEST(GraphViewPaint, TheCentredMessageIsFramedInTheMiddleOfTheWindow) {
    struct Row {
        const char* name;
        const char* icon;
        std::vector<Call> expected;
    };
    // T = 12 and a text 100 wide in a window of 400 by 300; the built-in
    // icon is 24 by 24, 34 with its gap.
    const std::vector<Row> rows = {
        {"without icon",
         "",
         {{Kind::SetGAS, {}},
          {Kind::FillRect, {140, 130, 120, 40}},
          {Kind::SetGAS, {}},
          {Kind::DrawText, {150, 144, 0}, "0123456789"},
          {Kind::DrawRect, {140, 130, 120, 40}}}},
        {"an icon that does not exist",
         "I_NoSuchIcon",
         {{Kind::SetGAS, {}},
          {Kind::FillRect, {140, 130, 120, 40}},
          {Kind::SetGAS, {}},
          {Kind::DrawText, {150, 144, 0}, "0123456789"},
          {Kind::DrawRect, {140, 130, 120, 40}}}},
        {"with icon",
         "I_LumTreePlus",
         {{Kind::SetGAS, {}},
          {Kind::FillRect, {123, 142, 154, 40}},
          {Kind::SetGAS, {}},
          {Kind::DrawImage, {133, 150, 0.5f}},
          {Kind::DrawText, {167, 156, 0}, "0123456789"},
          {Kind::DrawRect, {123, 142, 154, 40}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GraphViewFixture f(400, 300);  // the host has run UpdateState
        // Ten characters at 10 each give the text width of 100 that the table counts on.
        f.surface.Metrics().CharWidth = 10.0f;
        f.view->_ShowCenteredText("0123456789", row.icon);
        ExpectCalls(row.expected, f.surface.GetCalls());
        const auto& calls = f.surface.GetCalls();
        // The second call fills the frame and the last one outlines it, each with its own
        // attributes.
        EXPECT_EQ(QORGraphicAttributeSet(0xFF040400u, 0xFFFFE182u), calls[1].Attributes);
        EXPECT_EQ(QORGraphicAttributeSet(0xF8040400u, 0x000000FFu), calls.back().Attributes);
    }
}

TEST(GraphViewPaint, UpdateStateSetsOnlyTheMessageBytes) {
    GraphViewFixture f;
    // Recognisable digits in the places that should survive. The fill set keeps 345678 and has its
    // second word replaced as a whole; the draw set changes in its top byte and keeps ABCDEF01.
    f.view->_FillGAS = QORGraphicAttributeSet(0x12345678u, 0x00000000u);
    f.view->_DrawGAS = QORGraphicAttributeSet(0x12345678u, 0xABCDEF01u);
    f.view->UpdateState();
    EXPECT_EQ(QORGraphicAttributeSet(0xFF345678u, 0xFFFFE182u), f.view->_FillGAS);
    EXPECT_EQ(QORGraphicAttributeSet(0xF8345678u, 0xABCDEF01u), f.view->_DrawGAS);
}

}  // namespace
