/*
 * Checks a graph view from construction to release: its defaults, its runtime type names, the
 * references it holds on controller and images, when its visible-node list goes stale, and which
 * repaint requests reach the host. Tests about lifetime create the view by hand and release it
 * while an application exists, so that the deferred destruction of its animation command can be
 * counted. The others mostly go through GraphViewFixture, which brings view, model, controller,
 * host and clock together. Glides move forward when a test advances the manual clock, so a frame
 * happens at a known point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GraphViewFixtures.h"
#include "QORPixelImage.h"

namespace {

TEST(GraphViewFrame, StartsWithItsAnimationCommandAndTheDocumentedState) {
    // The application is built on the clock, so the clock is declared first and destroyed last.
    QORManualClock clock;
    QORApplication application(clock);
    auto* view = new GraphViewTestView;

    // No host or window is attached yet, so these are the sizes the view answers with by itself.
    EXPECT_EQ(150, view->GetWidth());
    EXPECT_EQ(600, view->GetHeight());
    EXPECT_EQ(QORScrollableView::StyleBothAxes, view->GetStyle());
    EXPECT_EQ(nullptr, view->GetGraphModel().get());
    EXPECT_EQ(nullptr, view->GetGraphController());
    EXPECT_EQ(0, view->_VisibleNodes.Size());
    // The list starts empty and stale, so an empty list is not mistaken for a computed one.
    EXPECT_EQ(1, view->_VisibleNodesDirty);
    EXPECT_EQ(nullptr, view->_PlusIcon);
    EXPECT_EQ(nullptr, view->_PlusGrayedIcon);
    for (const int field :
         {view->_AnimStartScrollX, view->_AnimStartScrollY, view->_AnimEndScrollX, view->_AnimEndScrollY,
          view->_AnimShiftX, view->_AnimShiftDoneX, view->_AnimShiftY, view->_AnimShiftDoneY}) {
        EXPECT_EQ(0, field);
    }

    QORCommand* animation = view->Animation();
    ASSERT_NE(nullptr, animation);
    // -4 is the progress of an animation at rest; a glide that has just been started reads 0.
    EXPECT_EQ(-4, view->AnimationProgress());
    EXPECT_STREQ("Animation", animation->GetName().c_str());
    EXPECT_EQ(static_cast<QORCommand*>(view), animation->GetFather());

    // Destroyed by the framework: the command goes at the next idle step.
    view->Release();
    EXPECT_EQ(1, application.ProcessDelayedDestructions());
}

TEST(GraphViewFrame, KnowsItsRuntimeClassesAndThoseOfItsAnimation) {
    auto* view = new GraphViewTestView;
    // The object is a GraphViewTestView, yet the runtime reports its base: the C++ subclass adds
    // no runtime class of its own.
    EXPECT_STREQ("QORLumGraphViewBase", QORLumGraphViewBase::ClassName());
    EXPECT_STREQ("QORLumGraphViewBase", view->IsA());
    EXPECT_EQ(QORLumGraphViewBase::MetaObject(), view->GetMetaObject());
    EXPECT_STREQ("LumenSharedUI", QORLumGraphViewBase::MetaObject()->GetFWname());
    EXPECT_EQ(QORMetaClass::KindImplementation, QORLumGraphViewBase::MetaObject()->GetClassKind());
    EXPECT_EQ(QORLumGraphViewBase::MetaObject()->GetClassId(), QORLumGraphViewBase::ClassId());
    for (const char* kind : {"QORLumGraphViewBase", "QORScrollableView", "QORDrawView", "QORViewBase", "QORCommand"}) {
        EXPECT_TRUE(view->IsAKindOf(kind)) << kind;
    }
    EXPECT_FALSE(view->IsAKindOf("QORLumAnimation"));
    EXPECT_EQ(nullptr, QORLumGraphViewBase::CreateItself());

    // The animation is an object of its own to the runtime, not a command.
    const QORCommand* animation = view->Animation();
    EXPECT_STREQ("QORLumAnimation", animation->IsA());
    EXPECT_TRUE(animation->IsAKindOf("QORLumAnimation"));
    EXPECT_TRUE(animation->IsAKindOf("QORBaseUnknown"));
    // The pointer's C++ type is QORCommand, but the runtime ancestry does not contain that name,
    // so a check by kind gives a different answer from the C++ type.
    EXPECT_FALSE(animation->IsAKindOf("QORCommand"));
    EXPECT_STREQ("LumenSharedUI", animation->GetMetaObject()->GetFWname());
    view->Release();  // no application: the command is released at once
}

TEST(GraphViewFrame, DestroyingAViewReleasesTheControllerTheButtonImagesAndTheCommand) {
    QORManualClock clock;
    QORApplication application(clock);
    QORRecordingSurface surface;
    auto* view = new GraphViewTestView;
    // Adopt takes over the reference that new created, whereas building a variable from a plain
    // pointer adds one. The counts below depend on this difference.
    auto model = GraphViewTestModel_var::Adopt(new GraphViewTestModel);
    auto controller = QORVar<GraphViewCountingController>::Adopt(new GraphViewCountingController);
    view->SetGraphModel(QORILumGraphViewModel_var(model.get()));
    view->SetGraphController(controller.get());
    auto node = GraphViewTestNode_var::Adopt(new GraphViewTestNode({"Pump 12"}));
    node->SetBox(0, 0, 50, 20);
    view->SetSurface(&surface);
    // Both button images are null until a node is drawn, so one draw is needed before there is
    // anything to release.
    ASSERT_EQ(S_OK, view->DrawGraphNode(QORIMdgNode_var(node.get())));
    ASSERT_NE(nullptr, view->_PlusIcon);
    ASSERT_NE(nullptr, view->_PlusGrayedIcon);
    // These variables add a reference of their own. The images therefore outlive the view, and a
    // count of 1 afterwards shows that the view gave up its share.
    const auto plus = QORVar<QORPixelImage>(view->_PlusIcon);
    const auto grayed = QORVar<QORPixelImage>(view->_PlusGrayedIcon);
    const unsigned long controllerRefs = controller->GetRefCount();

    view->Release();
    EXPECT_EQ(1u, plus->GetRefCount());
    EXPECT_EQ(1u, grayed->GetRefCount());
    EXPECT_EQ(controllerRefs - 1, controller->GetRefCount());  // the view's one reference
    EXPECT_EQ(1, application.ProcessDelayedDestructions());
}

TEST(GraphViewFrame, AViewNeverBoundReleasesOnlyItsAnimationCommand) {
    QORManualClock clock;
    QORApplication application(clock);
    auto* view = new GraphViewTestView;
    // Model, controller and both images are still null here, so the release has to cope with
    // having nothing to let go.
    view->Release();
    EXPECT_EQ(1, application.ProcessDelayedDestructions());
}

TEST(GraphViewFrame, ControllerBindingTakesTheNewReferenceBeforeDroppingTheOld) {
    GraphViewFixture f;
    GraphViewCountingController* controller = f.controller.get();
    // The count is taken while the view is bound, so it includes the view's own reference.
    const unsigned long bound = controller->GetRefCount();
    EXPECT_EQ(controller, f.view->GetGraphController());
    EXPECT_EQ(static_cast<QORBasicViewController*>(controller), f.view->GetController());

    // If the old reference were dropped first, rebinding a controller held by nobody but the view
    // would destroy it before it could be taken again. Taken first, the count ends where it began.
    f.view->SetGraphController(controller);  // the same one again
    EXPECT_EQ(bound, controller->GetRefCount());

    auto other = QORVar<GraphViewCountingController>::Adopt(new GraphViewCountingController);
    const int releasesBefore = controller->releases;
    f.view->SetGraphController(other.get());
    EXPECT_EQ(other.get(), f.view->GetGraphController());
    // The view held one reference; its framework base borrows the pointer.
    EXPECT_EQ(bound - 1, controller->GetRefCount());
    EXPECT_EQ(releasesBefore + 1, controller->releases);

    f.view->SetGraphController(nullptr);
    EXPECT_EQ(nullptr, f.view->GetGraphController());
    EXPECT_EQ(nullptr, f.view->GetController());
    // Unbinding leaves just the reference of the test's own variable.
    EXPECT_EQ(1u, other->GetRefCount());
}

TEST(GraphViewFrame, ModelBindingReachesTheFrameworkAndLeavesTheVisibleListAlone) {
    GraphViewFixture f;
    // A model that needs no layout makes a layout pass return at once, so the box keeps the
    // coordinates given here.
    f.model->MarkLaidOut();
    f.AddNode({"Pump 12"}, 10, 10, 60, 30);
    ASSERT_EQ(S_OK, f.view->_ComputeVisibleNodes());
    ASSERT_EQ(1, f.view->_VisibleNodes.Size());
    EXPECT_TRUE(f.view->GetGraphModel()->IsEqual(f.model.get()));
    EXPECT_TRUE(f.view->GetModel()->IsEqual(f.model.get()));

    // The framework hears the model's changes and asks for a repaint.
    const int requests = f.host->GetRepaintRequests();
    f.model->NotifyModelChange();
    EXPECT_EQ(requests + 1, f.host->GetRepaintRequests());

    auto other = GraphViewTestModel_var::Adopt(new GraphViewTestModel);
    f.view->SetGraphModel(QORILumGraphViewModel_var(other.get()));
    EXPECT_TRUE(f.view->GetGraphModel()->IsEqual(other.get()));
    // The list still holds the node of the first model and still counts as current: binding
    // another model neither clears nor recomputes it.
    EXPECT_EQ(0, f.view->_VisibleNodesDirty);
    EXPECT_EQ(1, f.view->_VisibleNodes.Size());
    f.model->NotifyModelChange();  // no longer heard
    // The count has not moved since the first notification, so the rebinding itself asked for no
    // repaint either.
    EXPECT_EQ(requests + 1, f.host->GetRepaintRequests());

    f.view->SetGraphModel(nullptr);
    EXPECT_EQ(nullptr, f.view->GetGraphModel().get());
    EXPECT_EQ(nullptr, f.view->GetModel().get());
}

// Each case starts from the same 400 by 300 window scrolled to (7, 9); hosted decides whether a
// layout widget is then put around it. The numbers are the answers expected from the view.
struct WindowCase {
    const char* name;
    bool hosted;
    int width;
    int height;
    float scrollX;
    float scrollY;
};

TEST(GraphViewFrame, AHostingLayoutWidgetAnswersForTheWindowSizeAndScrollPosition) {
    const std::vector<WindowCase> cases = {
        {"own window", false, 400, 300, 7.0f, 9.0f},
        // The widget's dimension is truncated; the view's own scroll is ignored.
        {"layout widget", true, 99, 250, 30.0f, 40.0f},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        GraphViewFixture f(400, 300);
        // A canvas larger than the window leaves room for the scroll position set next.
        f.view->SetVirtualWidth(1000);
        f.view->SetVirtualHeight(1000);
        f.host->SetScrollPosition(7.0f, 9.0f);
        // Rounding would turn 99.7 and 250.9 into 100 and 251; the view must answer 99 and 250.
        if (c.hosted) f.host->SetLayoutWidget(99.7f, 250.9f, 30, 40);
        EXPECT_EQ(c.width, f.view->GetWidth());
        EXPECT_EQ(c.height, f.view->GetHeight());
        EXPECT_EQ(c.scrollX, f.view->GetScrollX());
        EXPECT_EQ(c.scrollY, f.view->GetScrollY());
    }
}

TEST(GraphViewFrame, TextLimitsHaveTheirDefaults) {
    GraphViewFixture f;
    // The qualified calls bypass virtual dispatch, so they reach the base class defaults even
    // where the test view overrides them.
    EXPECT_EQ(128, f.view->QORLumGraphViewBase::GetMaxTextWidth());
    EXPECT_EQ(0.0f, f.view->QORLumGraphViewBase::GetMinNodeWidth());
}

TEST(GraphViewFrame, ResizeAndScrollMarkTheVisibleListStale) {
    GraphViewFixture f;
    f.model->MarkLaidOut();
    f.view->SetVirtualWidth(2000);
    f.view->SetVirtualHeight(2000);
    // The lambdas capture nothing, which lets them convert to the plain function pointers stored
    // here.
    const std::vector<std::pair<const char*, void (*)(GraphViewFixture&)>> changes = {
        {"resize", [](GraphViewFixture& g) { g.host->SetWindowSize(500, 350); }},
        {"scroll", [](GraphViewFixture& g) { g.host->SetScrollPosition(12.0f, 0.0f); }},
        {"scroll by steps", [](GraphViewFixture& g) { g.host->ScrollBySteps(0, 2); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The cases share one fixture, so the flag is brought back to 0 before each change.
        // Otherwise a 1 left by the previous case would hide a change that marks nothing.
        ASSERT_EQ(S_OK, f.view->_ComputeVisibleNodes());
        ASSERT_EQ(0, f.view->_VisibleNodesDirty);
        change(f);
        EXPECT_EQ(1, f.view->_VisibleNodesDirty);
    }
}

// Asks for a repaint itself whenever it scrolls, as a derived view might.
class NestingView : public GraphViewTestView {
public:
    void OnScroll() override {
        // Invalidate returns 1 when the request is accepted and 0 when it is dropped because
        // another Invalidate is still running. Recording the value shows which of the two happened
        // during the scroll.
        nested.push_back(Invalidate());
        GraphViewTestView::OnScroll();
    }
    std::vector<int> nested;
};

TEST(GraphViewFrame, ARepaintRequestedWhileInvalidateRunsIsDropped) {
    QORManualClock clock;
    QORApplication application(clock);
    auto* view = new NestingView;
    {
        // The host refers to the view, so this inner scope ends it before the view is released.
        QORHeadlessHost host(*view);
        host.SetWindowSize(400, 300);
        view->SetVirtualWidth(1000);
        view->SetScrollX(50.0f, QORScrollableView::ScrollClamped);  // outside Invalidate: reaches the host
        EXPECT_EQ((std::vector<int>{1}), view->nested);

        view->nested.clear();
        // The arguments are the start scroll, the end scroll and the node shift, each as x and y.
        // This glide runs from 50 to 150, and its first frame covers 4 of the 100, giving 54.
        view->_StartAnimation(50, 0, 150, 0, 0, 0);
        const int requests = host.GetRepaintRequests();
        clock.AdvanceBy(60);  // the first frame scrolls from inside Invalidate
        EXPECT_EQ(54.0f, view->GetScrollX());
        EXPECT_EQ((std::vector<int>{0}), view->nested);
        EXPECT_EQ(requests + 1, host.GetRepaintRequests());  // the frame's own repaint only
    }
    view->Release();
}

TEST(GraphViewFrame, WithoutAnimationCommandARepaintIsAPlainRepaint) {
    GraphViewFixture f;
    f.view->SetVirtualWidth(1000);
    // Nothing is left to carry a glide forward: the target of 100 is stored, but the scroll
    // position stays 0 even after RunAnimation.
    f.view->DropAnimation();
    f.view->_StartAnimation(0, 0, 100, 0, 0, 0);
    EXPECT_EQ(100, f.view->_AnimEndScrollX);  // the start only writes the fields
    const int requests = f.host->GetRepaintRequests();
    EXPECT_EQ(1, f.view->Invalidate());
    f.RunAnimation();
    EXPECT_EQ(0.0f, f.view->GetScrollX());
    EXPECT_EQ(requests + 1, f.host->GetRepaintRequests());
}

// A host that keeps its last picture shifts it for a frame that only
// scrolled; anything else that changes the drawing must ask for all of it.
TEST(GraphViewFrame, OnlyAScrollOrAFrameThatOnlyScrollsSparesTheWholeRepaint) {
    struct Change {
        const char* name;
        void (*make)(GraphViewFixture&);
        // The expected result of TakeRepaint: true when the whole picture must be drawn again,
        // false when the host may shift the old one.
        bool whole;
    };
    const std::vector<Change> changes = {
        {"scroll", [](GraphViewFixture& f) { f.host->SetScrollPosition(30.0f, 12.0f); }, false},
        {"glide frame that scrolls",
         [](GraphViewFixture& f) {
             f.view->_StartAnimation(0, 0, 100, 40, 0, 0);
             f.clock.AdvanceBy(60);
         },
         false},
        {"glide frame that moves the nodes",
         [](GraphViewFixture& f) {
             f.view->_StartAnimation(0, 0, 0, 0, 50, 0);
             f.clock.AdvanceBy(60);
         },
         true},
        {"repaint", [](GraphViewFixture& f) { f.view->Invalidate(); }, true},
        {"resize", [](GraphViewFixture& f) { f.host->SetWindowSize(420, 300); }, true},
        {"zoom", [](GraphViewFixture& f) { f.host->SetZoom(1.5f); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        GraphViewFixture f;
        f.AddNode({"Pump 12"}, 10, 10, 60, 30);
        f.model->MarkLaidOut();
        f.view->SetVirtualWidth(2000);
        f.view->SetVirtualHeight(2000);
        // Painting once and taking what is pending clears earlier requests, so the answer below
        // comes from the change alone.
        f.Paint();
        std::vector<QORHeadlessHost::Area> areas;
        f.host->TakeRepaint(areas);
        const int requests = f.host->GetRepaintRequests();
        change.make(f);
        // A change may ask more than once, so the test requires an increase and not an exact
        // number.
        EXPECT_GT(f.host->GetRepaintRequests(), requests);
        EXPECT_EQ(change.whole, f.host->TakeRepaint(areas));
        // No single areas are listed in either case; the returned flag alone tells a whole repaint
        // from a shift.
        EXPECT_TRUE(areas.empty());
        // Taking a repaint also clears it, so a second take answers false even where the first
        // answered true.
        EXPECT_FALSE(f.host->TakeRepaint(areas));  // taken
    }
}

}  // namespace
