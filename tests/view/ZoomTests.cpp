#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphViewFixtures.h"

namespace {

std::string NameOf(const QORBaseUnknown_var& object) {
    if (!object) return "nothing";
    const auto* node = dynamic_cast<GraphViewTestNode*>(object->GetImpl(0));
    return node && !node->texts.empty() ? node->texts.front().Utf8() : "?";
}

// A 400 x 300 pixel area scrolled to (100, 40) over a node at
// (120, 50)-(220, 90) whose incoming side is not expanded (its button's hit
// square is ±5 around canvas (171, 50)), and a far node at
// (600, 400)-(700, 430).
struct ZoomScene {
    explicit ZoomScene(float zoom) {
        f.model->MarkLaidOut();
        f.view->SetVirtualWidth(2000);
        f.view->SetVirtualHeight(2000);
        pump = f.AddNode({"Pump 12"}, 120, 50, 220, 90);
        pump->SetNeighbourCounts(1, 0);
        far = f.AddNode({"Far"}, 600, 400, 700, 430);
        f.host->SetZoom(zoom);
        f.host->SetScrollPosition(100, 40);
        f.Paint();
    }
    // Clicks the area's pixel that shows canvas point (x, y); gives what
    // the controller got.
    std::string ClickAtCanvas(float x, float y) {
        const float zoom = f.view->GetZoom();
        f.controller->clicked.clear();
        f.host->Click((x - 100) * zoom, (y - 40) * zoom);
        EXPECT_EQ(1u, f.controller->clicked.size());
        return f.controller->clicked.empty() ? "no click" : NameOf(f.controller->clicked.front());
    }
    GraphViewFixture f{400, 300};
    GraphViewTestNode_var pump;
    GraphViewTestNode_var far;
};

TEST(GraphViewZoom, APixelIsMappedThroughTheZoomToTheNodeOrButtonItShows) {
    struct Row {
        float zoom;
        float x;  // canvas point under the clicked pixel
        float y;
        const char* hit;
    };
    const std::vector<Row> rows = {
        {2.0f, 130, 60, "Pump 12"},  // pixel (60, 40)
        {2.0f, 215, 85, "Pump 12"},  // near the far corner: pixel (230, 90)
        {2.0f, 225, 60, "nothing"},  // just right of the box
        {2.0f, 171, 46, "Pump 12"},  // the incoming button, above the box
        {2.0f, 130, 46, "nothing"},  // above the box, beside the button
        {0.5f, 130, 60, "Pump 12"},  // pixel (15, 10)
        {0.5f, 171, 46, "Pump 12"},
        {0.5f, 230, 60, "nothing"},
        // Out of the window at zoom 1 (400 x 300 from (100, 40)), in it at 0.5.
        {0.5f, 650, 415, "Far"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("zoom " + std::to_string(row.zoom) + " at canvas (" + std::to_string(row.x) + ", " +
                     std::to_string(row.y) + ")");
        ZoomScene s(row.zoom);
        EXPECT_EQ(row.hit, s.ClickAtCanvas(row.x, row.y));
    }
}

TEST(GraphViewZoom, TheTooltipIsThatOfTheNodeUnderTheZoomedPointer) {
    ZoomScene s(2.0f);
    s.pump->tooltip = QORUnicodeString("a pump");
    s.f.host->MovePointer(210, 60);  // canvas (205, 70); (310, 100) unzoomed
    EXPECT_EQ(QORUnicodeString("a pump"), s.f.host->ShowTooltip());
    s.f.host->MovePointer(300, 40);  // canvas (250, 60): no node
    EXPECT_EQ(QORUnicodeString(), s.f.host->ShowTooltip());
}

TEST(GraphViewZoom, FitOffersTheNodesBoxAndCentreTheActiveNodesMiddle) {
    ZoomScene s(1.0f);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(s.f.view->GetFitRectangle(x1, y1, x2, y2));
    EXPECT_EQ((std::vector<float>{120, 50, 700, 430}), (std::vector<float>{x1, y1, x2, y2}));
    float x = 0, y = 0;
    EXPECT_FALSE(s.f.view->GetCentrePoint(x, y));  // no node is active
    s.f.model->SetActiveObject(QORBaseUnknown_var(s.far.get()));
    ASSERT_TRUE(s.f.view->GetCentrePoint(x, y));
    EXPECT_EQ(650.0f, x);
    EXPECT_EQ(415.0f, y);

    // Through the host: the far node's middle under the area's middle pixel.
    ASSERT_TRUE(s.f.host->Centre());
    EXPECT_FLOAT_EQ(650.0f, s.f.view->GetScrollX() + 200.0f);
    EXPECT_FLOAT_EQ(415.0f, s.f.view->GetScrollY() + 150.0f);
    // Both nodes and a margin of 20: 620 x 420 canvas units in 400 x 300,
    // the width limits.
    ASSERT_TRUE(s.f.host->Fit(20.0f, 2.0f));
    EXPECT_FLOAT_EQ(400.0f / 620.0f, s.f.view->GetZoom());
    s.f.Paint();
    std::vector<std::string> visible;
    QORListValQORBaseUnknown_var nodes;
    ASSERT_EQ(S_OK, s.f.view->GetVisibleNodes(nodes));
    for (const auto& node : nodes) visible.push_back(NameOf(node));
    EXPECT_EQ((std::vector<std::string>{"Pump 12", "Far"}), visible);
}

TEST(GraphViewZoom, AnEmptyGraphHasNothingToFit) {
    GraphViewFixture f(400, 300);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_FALSE(f.view->GetFitRectangle(x1, y1, x2, y2));
    EXPECT_FALSE(f.host->Fit(20.0f, 2.0f));
    EXPECT_EQ(1.0f, f.view->GetZoom());
}

}  // namespace
