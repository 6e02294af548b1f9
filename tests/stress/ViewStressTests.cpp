// The graph view under load: a large graph through a whole layout pass and
// a paint, the animation restarted on every frame, and views destroyed while
// their time-outs are pending.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BoxChecks.h"
#include "GraphViewFixtures.h"
#include "StressScale.h"

namespace {

TEST(ViewStress, ALargeGraphIsLaidOutAndPaintedWithTheVisibleNodesDrawn) {
    GraphViewFixture f(800, 600);
    const int count = StressSize(100000, 1000);
    std::vector<GraphViewTestNode_var> nodes;
    nodes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) nodes.push_back(f.AddNode({"Node " + std::to_string(i)}, 0, 0, 0, 0));
    // A tree of fan-out three, with a cross link from every tenth node.
    // Straight to the model: the fixture's AddLink reads the whole link list back each time.
    const auto link = [&](int from, int to) {
        const auto at = [&nodes](int i) { return QORIMdgNode_var(nodes[static_cast<std::size_t>(i)].get()); };
        ASSERT_EQ(S_OK, f.model->AddLink(at(from), at(to), "link"));
    };
    for (int i = 1; i < count; ++i) link((i - 1) / 3, i);
    for (int i = 10; i + 7 < count; i += 10) link(i, i + 7);
    f.model->SetActiveObject(QORBaseUnknown_var(nodes.front().get()));

    testing::internal::CaptureStderr();
    ASSERT_EQ(S_OK, f.view->DoLayout(0));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, f.model->IsLayoutNeeded());
    ExpectBoxesSetAndApart(nodes, 10000, 2);
    // The pass moves the graph to the margins.
    double minX = 1e300;
    double minY = 1e300;
    for (const auto& node : nodes) {
        const StressBox box = BoxOf(node.get());
        minX = std::min(minX, box.topLeft.x);
        minY = std::min(minY, box.topLeft.y);
    }
    EXPECT_EQ(20.0, minX);
    EXPECT_EQ(15.0, minY);

    // A window over the root: the graph is far wider than the window.
    const StressBox root = BoxOf(nodes.front().get());
    f.host->SetScrollPosition(static_cast<float>(root.topLeft.x - 300), 0);
    f.Paint();
    QORListValQORBaseUnknown_var visible;
    ASSERT_EQ(S_OK, f.view->GetVisibleNodes(visible));
    ASSERT_GT(visible.Size(), 0);
    std::set<std::string> drawn;
    for (const QORSurfaceCall& call : f.CallsOf(QORSurfaceCall::DrawText)) drawn.insert(call.Text.Utf8());
    const float left = f.view->GetScrollX();
    const float top = f.view->GetScrollY();
    for (const auto& entry : visible) {
        const QORVar<GraphViewTestNode> node(entry);
        ASSERT_TRUE(node);
        const StressBox box = BoxOf(node.get());
        EXPECT_TRUE(box.bottomRight.x >= left && box.topLeft.x <= left + 800 && box.bottomRight.y >= top &&
                    box.topLeft.y <= top + 600);
        EXPECT_EQ(1u, drawn.count(node->texts.front().Utf8()));
    }
}

// Two nodes far apart, laid out once by script.
struct TwoPlaces {
    TwoPlaces() {
        a = f.AddNode({"Pump 12"}, 0, 0, 0, 0);
        b = f.AddNode({"Tank 1"}, 0, 0, 0, 0);
        f.model->Place(QORIMdgNode_var(a.get()), 100, 100, 200, 124);
        f.model->Place(QORIMdgNode_var(b.get()), 3000, 2000, 3100, 2024);
    }
    HRESULT Activate(const GraphViewTestNode_var& node) {
        testing::internal::CaptureStderr();
        const HRESULT rc = f.view->SetActiveObject(QORBaseUnknown_var(node.get()), 1);
        testing::internal::GetCapturedStderr();
        return rc;
    }
    GraphViewFixture f{400, 300};
    GraphViewTestNode_var a;
    GraphViewTestNode_var b;
};

// The scroll position at the end, once every time-out has run.
struct Ending {
    float scrollX;
    float scrollY;
};

Ending RunToTheEnd(TwoPlaces& scene) {
    scene.f.RunAnimation();
    scene.f.clock.AdvanceBy(600);
    const auto* view = scene.f.view;
    EXPECT_EQ(101, view->AnimationProgress());
    EXPECT_EQ(0, scene.f.application.CountTimeOuts(view->Animation()));
    // The end position, as far as the canvas lets the window go.
    EXPECT_EQ(std::clamp(static_cast<float>(view->_AnimEndScrollX), 0.0f, view->GetVirtualWidth() - 400),
              view->GetScrollX());
    EXPECT_EQ(std::clamp(static_cast<float>(view->_AnimEndScrollY), 0.0f, view->GetVirtualHeight() - 300),
              view->GetScrollY());
    return Ending{view->GetScrollX(), view->GetScrollY()};
}

TEST(ViewStress, AnAnimationRestartedOnEveryFrameEndsWhereAFreshOneWould) {
    const int frames = StressSize(20000, 2000);
    const bool endsOnB = (frames - 1) % 2 == 1;
    Ending restartedEnd{};
    {
        TwoPlaces restarted;
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_EQ(S_OK, restarted.Activate(frame % 2 ? restarted.b : restarted.a));
            ASSERT_EQ(1, restarted.f.application.CountTimeOuts(restarted.f.view->Animation())) << "frame " << frame;
            restarted.f.clock.AdvanceBy(60);
        }
        restartedEnd = RunToTheEnd(restarted);
    }
    // The same two moves, each run to its end (one application at a time:
    // the first one made schedules the time-outs).
    TwoPlaces fresh;
    ASSERT_EQ(S_OK, fresh.Activate(endsOnB ? fresh.a : fresh.b));
    RunToTheEnd(fresh);
    ASSERT_EQ(S_OK, fresh.Activate(endsOnB ? fresh.b : fresh.a));
    const Ending freshEnd = RunToTheEnd(fresh);
    EXPECT_EQ(freshEnd.scrollX, restartedEnd.scrollX);
    EXPECT_EQ(freshEnd.scrollY, restartedEnd.scrollY);
    EXPECT_GT(restartedEnd.scrollX, 0.0f);  // the far node is the one in sight
}

TEST(ViewStress, ViewsDestroyedMidAnimationLeaveNoTimeOutAndGetNoCallback) {
    QORManualClock clock;
    QORApplication application(clock);
    std::mt19937 random(3);
    std::vector<GraphViewTestView*> views;
    const int count = StressSize(20000, 500);
    int victims = 0;
    int diedAnimating = 0;
    for (int i = 0; i < count; ++i) {
        auto* view = new GraphViewTestView;
        view->SetVirtualWidth(1000);
        view->SetVirtualHeight(1000);
        ASSERT_EQ(S_OK, view->_StartAnimation(0, 0, 100 + i % 7, 50, i % 3, 0));
        views.push_back(view);
        // Frames go by while views come and go: most die mid-animation.
        if (random() % 3 == 0) clock.AdvanceBy(static_cast<int>(random() % 10));
        if (views.size() > 64 || random() % 2 == 0) {
            const std::size_t victim = random() % views.size();
            QORCommand* animation = views[victim]->Animation();
            ++victims;
            diedAnimating += application.CountTimeOuts(animation);
            views[victim]->Release();
            EXPECT_EQ(0, application.CountTimeOuts(animation));
            views.erase(views.begin() + static_cast<std::ptrdiff_t>(victim));
        }
    }
    EXPECT_GT(diedAnimating, victims / 2);
    for (GraphViewTestView* view : views) view->Release();
    clock.AdvanceBy(10000);
    application.ProcessDelayedDestructions();
    std::int64_t due = 0;
    EXPECT_FALSE(application.GetNextDueTime(due));
}

}  // namespace
