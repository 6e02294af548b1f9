/*
 * Drives the view's scroll and shift animation with a manual clock and checks how making an object
 * active leads to it. SetActiveObject updates the model and the selection,
 * _EnsureActiveNodeVisible works out a new scroll position, and _StartAnimation stores start, end
 * and pending shift and queues a time-out. Advancing the clock by 60 ms then runs one frame, which
 * scrolls the host and moves the nodes. Progress reads -4 before a first animation, 0 right after
 * a start and 101 at the end. Because the stored shift outlives a restart, several tests check
 * what is left in those fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphViewFixtures.h"

namespace {

double LeftOf(const GraphViewTestNode_var& node) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    // A node without points gives -999, far from the positions expected here, so a missing box
    // shows up as a failed comparison instead of a crash.
    return p1 ? p1->x : -999;
}

// Handed to SetActiveObject, this leaves the model with no active object, and the call still
// succeeds.
QORBaseUnknown_var NotANode() { return QORBaseUnknown_var::Adopt(new GraphViewTestObject("not a node")); }

// ---- the seven frames ----

struct FramesCase {
    const char* name;
    int startX;
    int endX;
    int shiftX;
    std::vector<float> scrollX;  // after each frame
    std::vector<double> steps;   // node moves at each frame
};

TEST(GraphViewAnimation, SevenFramesScrollAndShiftSlowlyAtBothEndsAndFastInTheMiddle) {
    // The scroll from 0 to 100 reads as the percentage done after each frame. The shift follows
    // the same curve: the steps add up to 2, 6, 9, 22, 34, 45 and 50, which is half of 4, 12, 19,
    // 44, 68, 91 and 100 with the fraction dropped. The last frame makes up what rounding left
    // over.
    const std::vector<FramesCase> cases = {
        {"scroll from 0 to 100", 0, 100, 0, {4, 12, 19, 44, 68, 91, 100}, {0, 0, 0, 0, 0, 0, 0}},
        {"scroll from 35 back to 0", 35, 0, 0, {34, 31, 29, 20, 12, 3, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"shift by 50", 0, 0, 50, {0, 0, 0, 0, 0, 0, 0}, {2, 4, 3, 13, 12, 11, 5}},
    };
    // Progress rises by 8 for three frames, by 24 for three more, and then ends at 101.
    const std::vector<int> waiting = {8, 16, 24, 48, 72, 96, 101};
    for (const FramesCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f(400, 300);
        f.model->MarkLaidOut();
        // A canvas larger than the 400 by 300 window leaves room for the scroll positions in the
        // table.
        f.view->SetVirtualWidth(1000);
        f.view->SetVirtualHeight(1000);
        f.host->SetScrollPosition(static_cast<float>(c.startX), 0);
        auto node = f.AddNode({"Pump 12"}, 0, 0, 10, 10);
        EXPECT_EQ(S_OK, f.view->_StartAnimation(c.startX, 0, c.endX, 0, c.shiftX, 0));
        EXPECT_EQ(0, f.view->AnimationProgress());
        EXPECT_EQ(1, f.application.CountTimeOuts(f.view->Animation()));
        for (std::size_t frame = 0; frame < 7; ++frame) {
            SCOPED_TRACE(frame);
            // Read before the clock moves, since the table holds the step of one frame and not the
            // position reached.
            const double before = LeftOf(node);
            f.clock.AdvanceBy(60);
            EXPECT_EQ(c.scrollX[frame], f.view->GetScrollX());
            EXPECT_EQ(0.0f, f.view->GetScrollY());
            EXPECT_EQ(c.steps[frame], LeftOf(node) - before);
            EXPECT_EQ(waiting[frame], f.view->AnimationProgress());
        }
        // The last frame queues no successor. More time and a repaint must then change nothing, or
        // the shift would be applied twice.
        EXPECT_EQ(0, f.application.CountTimeOuts(f.view->Animation()));
        f.clock.AdvanceBy(600);
        f.view->Invalidate();
        EXPECT_EQ(c.scrollX.back(), f.view->GetScrollX());
        EXPECT_EQ(c.shiftX, LeftOf(node));
        // A later start picks up whatever these fields still hold as a shift to be done, so they
        // have to be back at zero.
        for (const int field :
             {f.view->_AnimShiftX, f.view->_AnimShiftDoneX, f.view->_AnimShiftY, f.view->_AnimShiftDoneY}) {
            EXPECT_EQ(0, field);
        }
    }
}

// A view ready to animate: nothing is due for layout and the canvas exceeds the window. The
// fixture has a default initialiser and thus exists before the constructor body uses it.
struct AnimationScene {
    AnimationScene() {
        f.model->MarkLaidOut();
        f.view->SetVirtualWidth(1000);
        f.view->SetVirtualHeight(1000);
    }
    GraphViewFixture f{400, 300};
};

// A second start while the scroll from 0 to 100 runs: one that has nothing
// to do leaves it alone, another replaces it; either way one time-out stays.
struct RestartCase {
    const char* name;
    int elapsed;         // ms of the first animation before the second start
    float scrollBefore;  // at the second start
    int progressBefore;
    int startX, startY, endX, endY;  // of the second start
    int progressAfter;
    float scrollLater;  // 60 ms later
    int endScrollX;
};

TEST(GraphViewAnimation, ASecondStartLeavesTheRunningAnimationAloneOrReplacesIt) {
    // In the first row two frames have passed, so the scroll is at 12. Start and end are both (5,
    // 5) and there is no shift, which counts as nothing to do even though the window is not at 5.
    // The third frame then comes as planned, at 19.
    const RestartCase cases[] = {
        {"nothing to do: the first goes on", 120, 12.0f, 16, 5, 5, 5, 5, 16, 19.0f, 100},
        {"another scroll replaces it", 60, 4.0f, 8, 4, 0, 204, 0, 0, 12.0f, 204},  // 4 + 4% of 200
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationScene s;
        s.f.view->_StartAnimation(0, 0, 100, 0, 0, 0);
        s.f.clock.AdvanceBy(c.elapsed);
        ASSERT_EQ(c.scrollBefore, s.f.view->GetScrollX());
        ASSERT_EQ(c.progressBefore, s.f.view->AnimationProgress());
        EXPECT_EQ(S_OK, s.f.view->_StartAnimation(c.startX, c.startY, c.endX, c.endY, 0, 0));
        EXPECT_EQ(c.progressAfter, s.f.view->AnimationProgress());
        EXPECT_EQ(c.endScrollX, s.f.view->_AnimEndScrollX);
        // A second time-out left in the queue would run the frames at double speed.
        EXPECT_EQ(1, s.f.application.CountTimeOuts(s.f.view->Animation()));
        s.f.clock.AdvanceBy(60);
        EXPECT_EQ(c.scrollLater, s.f.view->GetScrollX());
        s.f.RunAnimation();
        EXPECT_EQ(static_cast<float>(c.endScrollX), s.f.view->GetScrollX());
    }
}

TEST(GraphViewAnimation, ARepaintBetweenTwoFramesMovesTheAnimationOnEarly) {
    AnimationScene s;
    s.f.view->_StartAnimation(0, 0, 100, 0, 0, 0);
    s.f.clock.AdvanceBy(60);
    ASSERT_EQ(8, s.f.view->AnimationProgress());
    // The repaint takes the scroll from 4 to 8, between the first and the second frame. The next
    // time-out still lands on 12, the usual place of the second frame, so the early move is not
    // added on top.
    s.f.view->Invalidate();
    EXPECT_EQ(8.0f, s.f.view->GetScrollX());
    s.f.clock.AdvanceBy(60);
    EXPECT_EQ(12.0f, s.f.view->GetScrollX());
}

TEST(GraphViewAnimation, AFrameThatCannotReadTheNodesLosesItsPartOfTheShift) {
    AnimationScene s;
    auto node = s.f.AddNode({"Pump 12"}, 0, 0, 10, 10);
    s.f.view->_StartAnimation(0, 0, 0, 0, 50, 0);
    s.f.clock.AdvanceBy(60);
    ASSERT_EQ(2.0, LeftOf(node));
    s.f.model->updateResult = E_FAIL;
    // The second frame runs while the nodes cannot be read. Its 4 are booked as done all the same
    // and not made up later: 2 + 3 + 13 + 12 + 11 + 5 = 46.
    s.f.clock.AdvanceBy(60);
    s.f.model->updateResult = S_OK;
    s.f.RunAnimation();
    EXPECT_EQ(46.0, LeftOf(node));  // the 4 of the second frame are gone
    EXPECT_EQ(0, s.f.view->_AnimShiftX);
}

TEST(GraphViewAnimation, WithoutApplicationNothingIsScheduled) {
    // Built by hand because the fixture brings an application with it. The start still stores the
    // end position, but progress stays at -4, and so a repaint does not move the scroll.
    auto* view = new GraphViewTestView;
    view->SetVirtualWidth(1000);
    view->_StartAnimation(0, 0, 100, 0, 0, 0);
    EXPECT_EQ(-4, view->AnimationProgress());
    EXPECT_EQ(100, view->_AnimEndScrollX);
    view->Invalidate();
    EXPECT_EQ(0.0f, view->GetScrollX());
    view->Release();
}

TEST(GraphViewAnimation, APendingTimeOutNeverReachesADestroyedView) {
    // The application works on this clock, so the clock is declared first and destroyed last.
    QORManualClock clock;
    QORApplication application(clock);
    auto* view = new GraphViewTestView;
    view->SetVirtualWidth(1000);
    // Fetched before the release, as the time-outs are counted by this command.
    QORCommand* animation = view->Animation();
    view->_StartAnimation(0, 0, 100, 0, 0, 0);
    ASSERT_EQ(1, application.CountTimeOuts(animation));
    view->Release();
    // The time-out is gone as soon as the view is released, ahead of the delayed destruction that
    // the clock runs below.
    EXPECT_EQ(0, application.CountTimeOuts(animation));
    clock.AdvanceBy(600);  // runs the delayed destruction; no callback fires
}

// ---- making an object active ----

TEST(GraphViewNavigation, ANewActiveNodeIsSelectedLaidOutAndScrolledIntoSight) {
    GraphViewFixture f(400, 300);
    auto first = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    auto active = f.AddNode({"Valve 3"}, 0, 0, 0, 0);
    // Makes the canvas big enough. With the active node as the last one it would end near x =
    // 1640, leaving 1240 to scroll in a window 400 wide, short of the 1370 expected below.
    auto far = f.AddNode({"Tank 1"}, 0, 0, 0, 0);
    f.model->Place(QORIMdgNode_var(first.get()), 0, 0, 100, 24);
    f.model->Place(QORIMdgNode_var(active.get()), 1500, 900, 1600, 924);
    f.model->Place(QORIMdgNode_var(far.get()), 3000, 2000, 3100, 2024);
    // Selected beforehand, so that a selection of one shows that the old entry was replaced and
    // not added to.
    f.controller->AddToSelection(QORBaseUnknown_var(first->GetImpl(0)), 0);
    const int requests = f.host->GetRepaintRequests();

    testing::internal::CaptureStderr();
    EXPECT_EQ(S_OK, f.view->SetActiveObject(QORBaseUnknown_var(active.get()), 1));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(f.model->GetActiveObject()->IsEqual(active.get()));
    ASSERT_EQ(1, f.controller->GetSelection().Size());
    EXPECT_EQ(1, f.controller->IsSelected(QORBaseUnknown_var(active->GetImpl(0))));
    EXPECT_EQ(0, f.model->IsLayoutNeeded());
    EXPECT_LT(requests, f.host->GetRepaintRequests());

    // Moved to the margins at once: the active node at (1520, 915), centred.
    f.RunAnimation();
    // The node is 100 by 24, so its centre is (1570, 927). Taking off half the window, 200 and
    // 150, gives 1370 and 777.
    EXPECT_EQ(1370.0f, f.view->GetScrollX());
    EXPECT_EQ(777.0f, f.view->GetScrollY());
    EXPECT_EQ(101, f.view->AnimationProgress());
}

TEST(GraphViewNavigation, MakingANodeActiveWithoutMakingItVisibleNeitherScrollsNorAnimates) {
    GraphViewFixture f(400, 300);
    auto a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
    f.model->Place(QORIMdgNode_var(a.get()), 1500, 900, 1600, 924);
    testing::internal::CaptureStderr();
    // The 0 leaves out the scrolling; selection and layout happen just as with 1.
    EXPECT_EQ(S_OK, f.view->SetActiveObject(QORBaseUnknown_var(a.get()), 0));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, f.controller->IsSelected(QORBaseUnknown_var(a->GetImpl(0))));
    EXPECT_EQ(0, f.model->IsLayoutNeeded());
    EXPECT_EQ(-4, f.view->AnimationProgress());
    f.RunAnimation();
    EXPECT_EQ(0.0f, f.view->GetScrollX());
    // The layout put the node at 1500 and the margin is 20, so it moved by -1480 in one go,
    // without frames.
    EXPECT_EQ(20.0, LeftOf(a));  // a first layout goes to the margins at once
}

TEST(GraphViewNavigation, NoActiveNodeScrollsBackToTheOriginWhenANewLayoutIsDue) {
    // An animation needs both a layout that is due and a scroll position away from the origin; the
    // second and third rows each lack one of them.
    struct Row {
        const char* name;
        bool layoutDue;
        float scrollX;
        std::vector<float> frames;  // empty: no animation
    };
    const std::vector<Row> rows = {
        {"layout due, scrolled to 35", true, 35, {34, 31, 29, 20, 12, 3, 0}},
        {"no layout due", false, 35, {}},
        {"already at the origin", true, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GraphViewFixture f(400, 300);
        auto a = f.AddNode({"Pump 12"}, 0, 0, 600, 24);
        f.model->Place(QORIMdgNode_var(a.get()), 0, 0, 600, 24);  // a canvas of 640 wide
        if (!row.layoutDue) {
            f.model->MarkLaidOut();
            // No layout runs in this row to work out the canvas, so the width of 600 plus twice
            // the margin of 20 is set by hand.
            f.view->SetVirtualWidth(640);
        }
        f.host->SetScrollPosition(row.scrollX, 0);
        f.controller->AddToSelection(QORBaseUnknown_var(a->GetImpl(0)), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(S_OK, f.view->SetActiveObject(NotANode(), 1));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(0, f.controller->GetSelection().Size());
        EXPECT_EQ(nullptr, f.model->GetActiveObject().get());
        if (row.frames.empty()) {
            EXPECT_EQ(-4, f.view->AnimationProgress());
            // Rows without frames end here; what follows applies to the one that scrolls back from
            // 35.
            continue;
        }
        EXPECT_EQ(35, f.view->_AnimStartScrollX);
        for (const float expected : row.frames) {
            f.clock.AdvanceBy(60);
            EXPECT_EQ(expected, f.view->GetScrollX());
        }
    }
}

TEST(GraphViewNavigation, WithoutModelOrControllerNothingChanges) {
    // Whichever of the two is dropped, the fixture still holds it, so the test can see that the
    // remaining one was not changed before the failure.
    for (const bool dropModel : {true, false}) {
        SCOPED_TRACE(dropModel ? "no model" : "no controller");
        GraphViewFixture f;
        auto a = f.AddNode({"Pump 12"}, 0, 0, 10, 10);
        if (dropModel) {
            f.view->SetGraphModel(nullptr);
        } else {
            f.view->SetGraphController(nullptr);
        }
        EXPECT_EQ(E_FAIL, f.view->SetActiveObject(QORBaseUnknown_var(a.get()), 1));
        EXPECT_EQ(nullptr, f.model->GetActiveObject().get());
        EXPECT_EQ(0, f.controller->GetSelection().Size());
    }
}

// ---- the new scroll position ----

struct Span {
    double x1, y1, x2, y2;
};

// One scroll position to work out. The spans are canvas boxes before the pending shift, endX and
// endY are the position expected, and animated tells whether a start should follow.
struct VisibleCase {
    const char* name;
    float scrollX;
    float scrollY;
    Span active;
    std::vector<Span> neighbourhood;
    std::vector<Span> neighbours;
    int pendingShiftX;
    int endX;
    int endY;
    bool animated;
};

TEST(GraphViewNavigation, TheNewPositionCentresTheNeighbourhoodKeepsNeighboursAndActiveNodeInsideAndIsReached) {
    // The window is 400 by 300; margins 40 and 30.
    const std::vector<VisibleCase> cases = {
        // Centred: x 500 to 900, y 150 to 450; the neighbours' left edge is
        // within 40 (90 more); their top edge is exactly 30 in, which is enough.
        {"a node with neighbours on both sides",
         0,
         0,
         {600, 250, 700, 290},
         {{600, 250, 700, 290}, {500, 200, 550, 220}, {850, 380, 900, 400}},
         {{450, 180, 500, 200}, {900, 400, 950, 420}},
         0,
         410,
         150,
         true},
        {"nothing around and well inside: stays", 0, 0, {100, 100, 150, 130}, {}, {}, 0, 0, 0, false},
        {"centred on the neighbourhood", 0, 0, {600, 500, 650, 530}, {{600, 500, 650, 530}}, {}, 0, 425, 365, true},
        {"left of the window and beyond its right edge: 40 from the left",
         500,
         0,
         {300, 100, 1000, 150},
         {},
         {},
         0,
         260,
         0,
         true},
        {"beyond the right edge", 0, 0, {500, 100, 600, 130}, {}, {}, 0, 240, 0, true},
        {"below the bottom edge", 0, 0, {100, 400, 150, 430}, {}, {}, 0, 0, 160, true},
        {"neighbours wider than the window: the left edge wins",
         500,
         0,
         {150, 100, 200, 130},
         {},
         {{100, 100, 1000, 130}},
         0,
         60,
         0,
         true},
        // At (-200, 100) now, at (100, 100) once shifted: inside.
        {"a pending shift counts", 0, 0, {-200, 100, -150, 120}, {}, {}, 300, 0, 0, true},
    };
    for (const VisibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f(400, 300);
        f.model->MarkLaidOut();
        f.view->SetVirtualWidth(5000);
        f.view->SetVirtualHeight(5000);
        f.host->SetScrollPosition(c.scrollX, c.scrollY);
        int count = 0;
        // Adds the boxes to the graph as nodes and returns them as a list. The counter is shared
        // by both lists, which keeps the names distinct.
        const auto listOf = [&](const std::vector<Span>& spans) {
            QORListValQORBaseUnknown_var list;
            for (const Span& s : spans) {
                const auto node = f.AddNode({"n" + std::to_string(++count)}, s.x1, s.y1, s.x2, s.y2);
                list.Append(QORBaseUnknown_var(node.get()));
            }
            return list;
        };
        auto active = f.AddNode({"active"}, c.active.x1, c.active.y1, c.active.x2, c.active.y2);
        f.model->SetActiveObject(QORBaseUnknown_var(active.get()));
        f.model->neighbourhood = listOf(c.neighbourhood);
        f.model->neighbours = listOf(c.neighbours);
        // Written straight into the field, as if an earlier step had left a shift to be done.
        f.view->_AnimShiftX = c.pendingShiftX;

        EXPECT_EQ(S_OK, f.view->_EnsureActiveNodeVisible());
        EXPECT_EQ(static_cast<int>(c.scrollX), f.view->_AnimStartScrollX);
        EXPECT_EQ(static_cast<int>(c.scrollY), f.view->_AnimStartScrollY);
        EXPECT_EQ(c.endX, f.view->_AnimEndScrollX);
        EXPECT_EQ(c.endY, f.view->_AnimEndScrollY);
        // The pending shift is taken into account for the position but not used up; the frames
        // still have to apply it. This is why the last row animates although its scroll stays at
        // 0.
        EXPECT_EQ(c.pendingShiftX, f.view->_AnimShiftX);
        EXPECT_EQ(c.animated ? 0 : -4, f.view->AnimationProgress());
        f.RunAnimation();
        EXPECT_EQ(static_cast<float>(c.endX), f.view->GetScrollX());
        EXPECT_EQ(static_cast<float>(c.endY), f.view->GetScrollY());
    }
}

TEST(GraphViewNavigation, ANewPositionDuringARunningShiftCarriesOnlyWhatIsLeftOfIt) {
    GraphViewFixture f(400, 300);
    f.model->MarkLaidOut();
    f.view->SetVirtualWidth(2000);
    f.view->SetVirtualHeight(2000);
    auto active = f.AddNode({"active"}, 100, 100, 150, 130);
    f.model->SetActiveObject(QORBaseUnknown_var(active.get()));
    // With both lists empty the active node alone has to be in sight. It already is, so what
    // remains of the shift is the one reason for a new animation.
    f.model->neighbourhood = QORListValQORBaseUnknown_var();
    f.model->neighbours = QORListValQORBaseUnknown_var();
    f.view->_StartAnimation(0, 0, 0, 0, 50, 0);
    f.clock.AdvanceBy(180);
    // Three frames of 60 ms have moved the node by 2 + 4 + 3 = 9, which leaves 41. Carrying the
    // full 50 again would end at 159.
    ASSERT_EQ(109.0, LeftOf(active));

    ASSERT_EQ(S_OK, f.view->_EnsureActiveNodeVisible());
    EXPECT_EQ(41, f.view->_AnimShiftX);
    f.RunAnimation();
    EXPECT_EQ(150.0, LeftOf(active));  // 50 in all, as first asked
}

TEST(GraphViewNavigation, NoNewPositionWithoutModelActiveNodeOrLayout) {
    struct Row {
        const char* name;
        void (*setUp)(GraphViewFixture&, const GraphViewTestNode_var&);
    };
    const std::vector<Row> rows = {
        {"no model", [](GraphViewFixture& f, const GraphViewTestNode_var&) { f.view->SetGraphModel(nullptr); }},
        {"no active node", [](GraphViewFixture& f, const GraphViewTestNode_var&) { f.model->MarkLaidOut(); }},
        {"the layout fails",
         [](GraphViewFixture& f, const GraphViewTestNode_var& node) {
             f.model->SetActiveObject(QORBaseUnknown_var(node.get()));
             // The model is not marked as laid out in this row, so the view has to run the layout
             // and meets the failure.
             f.model->scriptedLayout = true;
             f.model->layoutResult = E_FAIL;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GraphViewFixture f(400, 300);
        // Far outside the 400 by 300 window: had the view gone on, the end position would not be
        // zero.
        auto node = f.AddNode({"Pump 12"}, 900, 900, 1000, 924);
        row.setUp(f, node);
        testing::internal::CaptureStderr();
        EXPECT_EQ(E_FAIL, f.view->_EnsureActiveNodeVisible());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(0, f.view->_AnimEndScrollX);
        EXPECT_EQ(0, f.view->_AnimEndScrollY);
    }
}

}  // namespace
