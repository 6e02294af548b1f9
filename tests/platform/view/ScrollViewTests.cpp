/*
 * Drives a scrollable view through a headless host and checks where the scroll position ends up,
 * how often the view's hooks run and how many repaints the host is asked for. Most scrolling cases
 * share a 400 x 300 window over a 1000 x 500 canvas, so the clamped range is 0 to 600 across and 0
 * to 200 down. Later cases need no such canvas: they cover resizing, views subscribing to a
 * reference-counted model, and the runtime class names. Models are created with new and released
 * by hand, after the views that hold them have gone.
 */
#include <gtest/gtest.h>

#include "QORHeadlessHost.h"
#include "QORScrollableView.h"
#include "QORVidLayScrollable.h"
#include "QORViewModel.h"

namespace {

// Each override counts its call and then forwards to the base, so the view still does its normal
// work, such as asking for a repaint, while the test counts.
class CountingView : public QORScrollableView {
public:
    explicit CountingView(int style = StyleBothAxes) : QORScrollableView(nullptr, "Counting", style) {}

    void OnScroll() override {
        ++scrolls;
        QORScrollableView::OnScroll();
    }
    void OnAfterResized() override {
        ++resizes;
        QORScrollableView::OnAfterResized();
    }
    void OnModelChange() override {
        ++modelChanges;
        QORScrollableView::OnModelChange();
    }
    // Opens the base's layout widget to the tests; it is null unless the host has set one.
    const QORVidLayScrollable* Widget() const { return _LayoutWidget; }

    int scrolls = 0;
    int resizes = 0;
    int modelChanges = 0;
};

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        host.SetWindowSize(400, 300);
        view.SetVirtualWidth(1000.0f);
        view.SetVirtualHeight(500.0f);
    }
    CountingView view;
    // Declared after the view because it is built on it: members are destroyed in reverse order,
    // so the host goes first and does not outlive the view it refers to.
    QORHeadlessHost host{view};
};

TEST_F(Scrolling, ClampedScrollStaysOnTheCanvasAndReadsBackExactlyInRange) {
    struct Case {
        const char* name;
        bool horizontal;
        float value;
        int mode;
        float expected;
    };
    const Case cases[] = {
        {"x in range", true, 410.0f, QORScrollableView::ScrollClamped, 410.0f},
        {"x fractional", true, 12.75f, QORScrollableView::ScrollClamped, 12.75f},
        {"x at the right end", true, 600.0f, QORScrollableView::ScrollClamped, 600.0f},
        {"x past the right end", true, 700.0f, QORScrollableView::ScrollClamped, 600.0f},
        {"x before the origin", true, -5.0f, QORScrollableView::ScrollClamped, 0.0f},
        {"y past the bottom", false, 250.0f, QORScrollableView::ScrollClamped, 200.0f},
        {"x exact past the end", true, 2000.0f, QORScrollableView::ScrollExact, 2000.0f},
        {"y exact negative", false, -30.0f, QORScrollableView::ScrollExact, -30.0f},
    };
    // The rows run on one view without a reset. That works because each call sets an absolute
    // position, so the value left by the row before has no effect on the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.horizontal) {
            view.SetScrollX(c.value, c.mode);
            EXPECT_EQ(c.expected, view.GetScrollX());
        } else {
            view.SetScrollY(c.value, c.mode);
            EXPECT_EQ(c.expected, view.GetScrollY());
        }
    }
}

TEST_F(Scrolling, EveryChangeOfPositionCallsOnScrollAndRequestsARepaint) {
    const int before = host.GetRepaintRequests();
    view.SetScrollX(100.0f, 0);
    view.SetScrollX(100.0f, 0);  // no change
    view.SetScrollY(700.0f, 0);  // clamped to 200
    view.SetScrollY(900.0f, 0);  // clamped to 200 again: no change
    // Four calls, two changes: x from 0 to 100 and y from 0 to 200. The comparison is made after
    // clamping, which is why asking for 900 when already at 200 counts as no change.
    EXPECT_EQ(2, view.scrolls);
    EXPECT_EQ(before + 2, host.GetRepaintRequests());
}

TEST_F(Scrolling, ACanvasSmallerThanTheWindowDoesNotScrollAndResizingTheCanvasDoesNotMoveTheView) {
    view.SetScrollX(500.0f, 0);
    // Shrinking the canvas leaves the position at 500, although that is now outside it. Only the
    // next clamped set brings it back: 100 - 400 is negative, so the range collapses to 0 and the
    // 50 asked for becomes 0.
    view.SetVirtualWidth(100.0f);
    EXPECT_EQ(500.0f, view.GetScrollX());
    view.SetScrollX(50.0f, 0);
    EXPECT_EQ(0.0f, view.GetScrollX());
}

TEST_F(Scrolling, HostScrollsByWholeStepsWithinTheCanvas) {
    view.SetScrollStepX(12.0f);
    view.SetScrollStepY(12.0f);
    host.ScrollBySteps(2, 3);
    EXPECT_EQ(24.0f, view.GetScrollX());
    EXPECT_EQ(36.0f, view.GetScrollY());
    // Five steps back from 24 would be 24 - 60 = -36, held at 0; a hundred steps down would be 36
    // + 1200, held at 200.
    host.ScrollBySteps(-5, 100);
    EXPECT_EQ(0.0f, view.GetScrollX());
    EXPECT_EQ(200.0f, view.GetScrollY());
}

TEST(ScrollStyle, WithoutBothAxesTheViewScrollsOnlyVertically) {
    CountingView view(0);
    view.SetPosition(0, 0, 100, 100);
    view.SetVirtualWidth(1000.0f);
    view.SetVirtualHeight(1000.0f);
    // Exact mode skips the clamping but not the style: without both axes x stays at 0 even here.
    view.SetScrollX(50.0f, QORScrollableView::ScrollExact);
    view.SetScrollY(50.0f, 0);
    EXPECT_EQ(0.0f, view.GetScrollX());
    EXPECT_EQ(50.0f, view.GetScrollY());
}

TEST(ViewWindow, ResizingCallsOnAfterResizedOnlyWhenTheSizeChanges) {
    CountingView view;
    view.SetPosition(0, 0, 150, 600);
    view.SetPosition(10, 20, 150, 600);  // moved, same size
    // A negative width is stored as 0. That differs from 150, so it is the second resize; the
    // first was the initial 150 x 600, and the pure move in between does not count.
    view.SetPosition(10, 20, -4, 600);
    EXPECT_EQ(2, view.resizes);
    EXPECT_EQ(10, view.GetX());
    EXPECT_EQ(0, view.GetWidth());
    EXPECT_EQ(600, view.GetHeight());
}

TEST_F(Scrolling, LayoutWidgetGivesTheHostedDimensionAndFirstSteps) {
    EXPECT_EQ(nullptr, view.Widget());
    host.SetLayoutWidget(99.7f, 250.0f, 30, 40);
    ASSERT_NE(nullptr, view.Widget());
    EXPECT_EQ(QORMathPoint2Df(99.7f, 250.0f), view.Widget()->GetDimension());
    EXPECT_EQ(30, view.Widget()->GetFirstStep(QORVidLayScrollable::AxisX));
    EXPECT_EQ(40, view.Widget()->GetFirstStep(QORVidLayScrollable::AxisY));
    // An axis that is neither X nor Y gives 0 rather than a failure.
    EXPECT_EQ(0, view.Widget()->GetFirstStep(7));
    EXPECT_EQ(400, view.GetWidth());  // the view's own size is left alone
    host.RemoveLayoutWidget();
    EXPECT_EQ(nullptr, view.Widget());
}

class TestModel : public QORViewModel {};

TEST(ModelChange, ReachesSubscribedViewsOnlyAndACopyHasNoSubscribers) {
    auto* model = new TestModel;
    {
        CountingView first;
        CountingView second;
        QORHeadlessHost host(first);
        first.SetModel(model);
        second.SetModel(model);
        // One reference from new and one for each view that holds the model.
        EXPECT_EQ(3u, model->GetRefCount());

        model->NotifyModelChange();
        EXPECT_EQ(1, first.modelChanges);
        EXPECT_EQ(1, second.modelChanges);
        // Both views were told, but only the first has a host that can be asked to repaint.
        EXPECT_EQ(1, host.GetRepaintRequests());

        // The copy starts with its own count of 1 and an empty subscriber list, so notifying
        // through it leaves first.modelChanges where it was.
        TestModel copy(*model);
        EXPECT_EQ(1u, copy.GetRefCount());
        copy.NotifyModelChange();
        EXPECT_EQ(1, first.modelChanges);

        second.SetModel(nullptr);
        model->NotifyModelChange();
        EXPECT_EQ(2, first.modelChanges);
        EXPECT_EQ(1, second.modelChanges);
    }
    // The views are gone and unsubscribed: notifying must not reach them.
    EXPECT_EQ(1u, model->GetRefCount());
    EXPECT_EQ(0, model->CountCallbacks(QORIViewModel::ModelChangeEvent));
    model->NotifyModelChange();
    model->Release();
}

TEST(RuntimeClasses, ViewsAndModelsKnowTheirAncestry) {
    CountingView view;
    // CountingView declares no runtime class of its own, so it answers with the name of its
    // nearest base that does.
    EXPECT_STREQ("QORScrollableView", view.IsA());
    for (const char* name :
         {"QORScrollableView", "QORDrawView", "QORViewBase", "QORCommand", "QOREventSubscriber", "QORBaseUnknown"}) {
        EXPECT_TRUE(view.IsAKindOf(name)) << name;
    }
    EXPECT_FALSE(view.IsAKindOf("QORViewModel"));
    EXPECT_EQ(nullptr, QORScrollableView::CreateItself());
    EXPECT_EQ(QORDrawView::MetaObject(), QORScrollableView::MetaObject()->GetBase());

    auto* model = new TestModel;
    EXPECT_TRUE(model->IsAKindOf("QORCallbackManager"));
    // Building the interface pointer from a plain base pointer checks whether the object offers
    // that interface: the model does, while the view gives null.
    QORIViewModel_var asModel(static_cast<QORBaseUnknown*>(model));
    EXPECT_NE(nullptr, asModel.get());
    EXPECT_EQ(nullptr, QORIViewModel_var(static_cast<QORBaseUnknown*>(&view)).get());
    // Let go before the Release below, so that the smart pointer does not touch the model after
    // its last reference is gone.
    asModel = nullptr;
    model->Release();
}

}  // namespace
