/*
 * Drives the graph view through hit tests, clicks, pointer moves and edit requests, and compares
 * what comes out with plain node names. A scene lays out one node, scrolls and paints before a
 * test begins, because the hit test looks among the nodes that were visible at the last paint.
 * From there a window point becomes a canvas point, the canvas point a node or nothing, and a
 * click passes that object on to the journal and the controller. The editing test needs no scene:
 * it hands nodes straight to the view and counts the activations of small application objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphViewFixtures.h"
#include "QORIBuildPath.h"
#include "QORIEdit.h"
#include "QORPathElement.h"

namespace {

// Turns a hit into text that a failed expectation can show. A null object gives "nothing", while
// an object that is no test node, or a node without text lines, gives "?", so neither can pass for
// a miss.
std::string NameOf(const QORBaseUnknown_var& object) {
    if (!object) return "nothing";
    const auto* node = dynamic_cast<GraphViewTestNode*>(object->GetImpl(0));
    return node && !node->texts.empty() ? node->texts.front().Utf8() : "?";
}

// A window scrolled to (100, 40) over a node at (120, 50)-(220, 90) whose
// incoming side is not expanded: its button's hit square is ±5 around (171, 50).
struct PointerScene {
    // The order matters: the node must exist and the scroll must be set before the paint, or the
    // node would be missing from the list that the hit test searches.
    explicit PointerScene(bool hosted = false) {
        f.model->MarkLaidOut();
        f.view->SetVirtualWidth(2000);
        f.view->SetVirtualHeight(2000);
        pump = f.AddNode({"Pump 12"}, 120, 50, 220, 90);
        // One neighbour on the incoming side and none on the other gives a button at the top edge
        // of the box and none at the bottom edge.
        pump->SetNeighbourCounts(1, 0);
        f.host->SetScrollPosition(100, 40);
        // The scroll of (100, 40) stays set in the hosted case. If it were still added, window
        // point (130, 60) would become (230, 100), outside the box, and the hosted rows would
        // fail.
        if (hosted) f.host->SetLayoutWidget(400, 300, 100, 40);
        f.Paint();
    }
    // A miss is no error: S_OK is expected whether or not an object was found, and only the object
    // tells the two apart.
    std::string Hit(float x, float y) {
        QORBaseUnknown_var object;
        EXPECT_EQ(S_OK, f.view->AnalysePosition(x, y, object));
        return NameOf(object);
    }
    // Declared before the node handle, so the handle is released first and the fixture goes last.
    GraphViewFixture f{400, 300};
    GraphViewTestNode_var pump;
};

// Window point (30, 20) plus the scroll (100, 40) is canvas (130, 60), inside the box. Point (71,
// 5) becomes (171, 45), exactly on the upper edge of the button's square, 50 - 5, so the edge
// counts as a hit. Point (30, 5) has the same height but x = 130, outside the button's 166 to 176.
TEST(GraphViewPointer, TheHitTestAddsTheScrollAndAcceptsTheExpandButtons) {
    struct Row {
        const char* name;
        bool hosted;
        float x;
        float y;
        const char* hit;
    };
    const std::vector<Row> rows = {
        {"in the box: canvas (130, 60)", false, 30, 20, "Pump 12"},
        {"above the box, beside the button: canvas (130, 45)", false, 30, 5, "nothing"},
        {"on the incoming button: canvas (171, 45)", false, 71, 5, "Pump 12"},
        {"below the box, where no button is: canvas (171, 95)", false, 71, 55, "nothing"},
        {"hosted: the window point is the canvas point", true, 130, 60, "Pump 12"},
        {"hosted: no scroll is added", true, 30, 20, "nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PointerScene s(row.hosted);
        EXPECT_EQ(row.hit, s.Hit(row.x, row.y));
    }
}

// With the scroll at (100, 41), point (50, 20) is canvas (150, 61), which lies in both boxes, and
// the node added first is given. Point (15, 10) is canvas (115, 51), left of Pump 12, so only
// Valve 3 is there.
TEST(GraphViewPointer, WhereNodesOverlapTheFirstInModelOrderWins) {
    PointerScene s;
    s.f.AddNode({"Valve 3"}, 110, 45, 200, 80);
    s.f.host->SetScrollPosition(100, 41);  // rebuilds the visible list at the next paint
    s.f.Paint();
    EXPECT_EQ("Pump 12", s.Hit(50, 20));
    EXPECT_EQ("Valve 3", s.Hit(15, 10));
}

TEST(GraphViewPointer, OnlyNodesVisibleAtTheLastPaintAreHit) {
    PointerScene s;
    auto far = s.f.AddNode({"Far away"}, 1000, 1000, 1100, 1030);
    // Canvas (1050, 1010) is inside the new box, so only the missing paint explains the miss.
    // After the scroll to (900, 900), point (150, 110) shows the same canvas point.
    EXPECT_EQ("nothing", s.Hit(950, 970));  // added after the paint
    s.f.host->SetScrollPosition(900, 900);
    s.f.Paint();
    EXPECT_EQ("Far away", s.Hit(150, 110));
    far->SetBox(2000, 2000, 2100, 2030);  // still listed, but tested at its box as it is now
    EXPECT_EQ("nothing", s.Hit(150, 110));
}

TEST(GraphViewPointer, TheFlagsOfTheHitTestAreAlwaysZero) {
    PointerScene s;
    // Each hit starts from the other answer, so that the object is set.
    const struct {
        const char* name;
        int x, y;
        const char* hit;
    } cases[] = {{"on the background", 500, 500, "nothing"}, {"on Pump 12", 30, 20, "Pump 12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Any value but zero would do: a flag left untouched would still read 7.
        unsigned char a = 7;
        unsigned char b = 7;
        const bool hits = std::string(c.hit) != "nothing";
        QORBaseUnknown_var object(hits ? nullptr : static_cast<QORBaseUnknown*>(s.pump.get()));
        EXPECT_EQ(S_OK, s.f.view->AnalysePosition(c.x, c.y, object, a, b));
        EXPECT_EQ(c.hit, NameOf(object));
        EXPECT_EQ(0, a);
        EXPECT_EQ(0, b);
    }
}

// Recording starts once the scene is built. The second click lands on canvas (400, 290), beyond
// the box: the controller gets a null object and the journal an entry with an empty id.
TEST(GraphViewPointer, AClickIsRecordedAndHandedToTheControllerEvenOnEmptyCanvas) {
    PointerScene s;
    s.f.application.StartRecording();
    s.f.view->OnClick(30, 20);
    s.f.view->OnClick(300, 250);
    ASSERT_EQ(2u, s.f.controller->clicked.size());
    EXPECT_EQ("Pump 12", NameOf(s.f.controller->clicked[0]));
    EXPECT_EQ(nullptr, s.f.controller->clicked[1].get());
    const auto& entries = s.f.application.GetJournal().GetEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("OnClick", entries[0].Name);
    EXPECT_EQ(QORUnicodeString("Pump 12"), entries[0].RecordId);
    EXPECT_EQ("OnClick", entries[1].Name);
    EXPECT_EQ(QORUnicodeString(), entries[1].RecordId);
}

// Recording is on, so an empty journal shows that the click is dropped altogether and not merely
// kept from the controller.
TEST(GraphViewPointer, WithoutControllerAClickIsIgnored) {
    PointerScene s;
    s.f.application.StartRecording();
    auto controller = s.f.controller;
    s.f.view->SetGraphController(nullptr);
    s.f.view->OnClick(30, 20);
    EXPECT_TRUE(controller->clicked.empty());
    EXPECT_EQ(0, s.f.application.GetJournal().Size());
}

TEST(GraphViewPointer, LeavingRepaintsAtOnceAndAHighlightAsksForARepaint) {
    PointerScene s;
    // Any repaint still due from the setup is done first and the surface's calls are cleared, so
    // calls seen later come from the pointer leaving.
    s.f.host->RunPendingPaint();
    s.f.surface.ClearCalls();
    const int requests = s.f.host->GetRepaintRequests();
    s.f.host->LeavePointer();
    EXPECT_FALSE(s.f.surface.GetCalls().empty());  // painted without a request
    EXPECT_EQ(requests, s.f.host->GetRepaintRequests());

    // Highlighting nothing when nothing was highlighted asks for no repaint; a real node asks for
    // exactly one.
    s.f.view->UpdateHightlight(nullptr);
    EXPECT_EQ(requests, s.f.host->GetRepaintRequests());
    s.f.view->UpdateHightlight(s.pump.get());
    EXPECT_EQ(requests + 1, s.f.host->GetRepaintRequests());
}

TEST(GraphViewPointer, ThePointerLeavingABoxForTheCanvasRepaintsItWithoutTheHighlight) {
    PointerScene s;
    s.f.host->MovePointer(30, 20);
    // Uses up the repaint that the highlight caused. Otherwise the last expectation could be met
    // by that older request.
    s.f.host->RunPendingPaint();
    ASSERT_TRUE(s.f.controller->IsHighlighted(QORBaseUnknown_var(s.pump.get())));
    s.f.host->MovePointer(300, 250);
    EXPECT_FALSE(s.f.controller->IsHighlighted(QORBaseUnknown_var(s.pump.get())));
    EXPECT_TRUE(s.f.host->RunPendingPaint()) << "the box's look changed: a repaint is due";
}

// Application objects that open an editor, with or without a path.
class EditableObject : public QORIEdit {
public:
    HRESULT Activate(QORPathElement* path) override {
        ++activations;
        // -1 stands for a null path, which keeps it apart from a path of size 0.
        pathSize = path ? path->Size() : -1;
        return S_OK;
    }
    int activations = 0;
    int pathSize = 0;
};

class EditableObjectWithPath : public EditableObject, public QORIBuildPath {
public:
    // Hands back a new path with this object as its one element, so an editor opened through it
    // sees a size of 1.
    HRESULT BuildPath(QORPathElement*, QORPathElement*& path) override {
        path = new QORPathElement;
        // The cast picks the QORIEdit base, the same one through which the node's object is set in
        // the test below.
        path->Append(QORBaseUnknown_var(static_cast<QORIEdit*>(this)));
        return S_OK;
    }
};

TEST(GraphViewPointer, EditingOpensTheEditorOfTheObjectBehindTheNode) {
    GraphViewFixture f;
    auto node = GraphViewTestNode_var::Adopt(new GraphViewTestNode({"Pump 12"}));

    // The raw pointer is kept to read the counters once the node's handle has adopted the object.
    // The reads come before that handle is given another object.
    auto* withPath = new EditableObjectWithPath;
    node->object = QORBaseUnknown_var::Adopt(static_cast<QORIEdit*>(withPath));
    EXPECT_EQ(S_OK, f.view->EditNode(QORIMdgNode_var(node.get())));
    EXPECT_EQ(1, withPath->activations);
    EXPECT_EQ(1, withPath->pathSize);

    auto* withoutPath = new EditableObject;
    node->object = QORBaseUnknown_var::Adopt(withoutPath);
    EXPECT_EQ(S_OK, f.view->EditNode(QORIMdgNode_var(node.get())));
    EXPECT_EQ(1, withoutPath->activations);
    EXPECT_EQ(-1, withoutPath->pathSize);  // a null path

    // An object without an editor, a node without an object and a null node all end in E_FAIL.
    node->object = QORBaseUnknown_var::Adopt(new GraphViewTestObject("not editable"));
    EXPECT_EQ(E_FAIL, f.view->EditNode(QORIMdgNode_var(node.get())));
    node->object = nullptr;
    EXPECT_EQ(E_FAIL, f.view->EditNode(QORIMdgNode_var(node.get())));
    EXPECT_EQ(E_FAIL, f.view->EditNode(nullptr));
}

}  // namespace
