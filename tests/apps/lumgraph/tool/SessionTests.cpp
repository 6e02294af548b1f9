// The example module in a headless session: what a user's clicks do, and
// what the drawing looks like.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QORRecordingSurface.h"
#include "sources/Sources.h"
#include "tool/Session.h"

namespace {

using lumgraph::Session;

struct Box {
    double x1, y1, x2, y2;
};

std::vector<Box> Boxes(lumgraph::AppModel& model) {
    std::vector<Box> boxes;
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        node->GetPoints(p1, p2, p3);
        if (p1 && p2) boxes.push_back({p1->x, p1->y, p2->x, p2->y});
    }
    return boxes;
}

std::unique_ptr<Session> SampleSession(const char* active, int depth, bool force) {
    auto graph = std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadBuiltInSample());
    auto session = std::make_unique<Session>(graph, Session::Options{depth, force, false});
    session->Activate(*graph->FindByName(active));
    return session;
}

class Layouts : public ::testing::TestWithParam<bool> {};

TEST_P(Layouts, NoTwoDrawnNodeBoxesOverlap) {
    for (const char* active : {"Pump 12", "Reactor 1", "Tank 1"}) {
        const auto session = SampleSession(active, 2, GetParam());
        const std::vector<Box> boxes = Boxes(session->Model());
        ASSERT_GT(boxes.size(), 3u) << active;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                    << active << " " << i << "," << j;
            }
        }
        QORRecordingSurface surface;
        session->Paint(surface);
        EXPECT_FALSE(surface.GetCalls().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Layouts, ::testing::Values(false, true),
                         [](const auto& row) { return std::string(row.param ? "force" : "layered"); });

TEST(Clicks, OnABoxMakesTheNodeActiveAndOnAButtonExpandsThatSide) {
    const auto session = SampleSession("Pump 12", 1, false);
    lumgraph::AppModel& model = session->Model();
    lumgraph::GraphStore& graph = model.Store();
    const std::size_t valve = *graph.FindByName("Valve 3");
    ASSERT_TRUE(session->Click(valve));
    EXPECT_EQ(valve, model.IndexOf(model.GetActiveObject()));

    // Valve 3 at depth 1 shows its direct neighbours; one of them has more
    // neighbours downstream: click its outgoing button.
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    const int before = nodes.Size();
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        if (model.IsExpanded(node, QORILumGraphNode::Outgoing)) continue;
        QORMathPoint2D *p1 = nullptr, *p2 = nullptr, *p3 = nullptr;
        node->GetPoints(p1, p2, p3);
        session->ClickAt(static_cast<float>((p1->x + p2->x) / 2 + 1), static_cast<float>(p2->y + 1));
        model.GetNodes(nodes);
        EXPECT_GT(nodes.Size(), before);
        EXPECT_EQ(valve, model.IndexOf(model.GetActiveObject()));  // the active node stays
        return;
    }
    FAIL() << "no node with more neighbours downstream";
}

TEST(Clicks, OnNothingClearsTheSelection) {
    const auto session = SampleSession("Pump 12", 1, false);
    session->ClickAt(1.0f, 1.0f);  // the margin is empty
    QORListValQORBaseUnknown_var nodes;
    session->Model().GetNodes(nodes);
    EXPECT_GT(nodes.Size(), 1);
}

}  // namespace

namespace {

// The model lays its nodes out in the order of their objects' addresses, so
// those must follow the graph's order however the objects come to be made
// (else the same view lays out differently from run to run); and an object
// held past its model stays whole.
TEST(AppObjects, AddressesFollowTheGraphsOrderWhateverOrderTheyAreMadeIn) {
    auto graph = std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadBuiltInSample());
    const std::size_t count = graph->Objects().size();
    ASSERT_GT(count, 3u);
    lumgraph::AppObject_var kept;
    {
        const lumgraph::AppModel_var model = lumgraph::AppModel_var::Adopt(new lumgraph::AppModel(graph, 1));
        std::vector<lumgraph::AppObject_var> made(count);
        for (std::size_t i = count; i-- > 0;) made[i] = model->ObjectAt(i);
        for (std::size_t i = 1; i < count; ++i) {
            EXPECT_LT(static_cast<const void*>(made[i - 1].get()), static_cast<const void*>(made[i].get())) << i;
        }
        kept = made[2];
    }
    EXPECT_EQ(2u, kept->Index());
    EXPECT_EQ(graph->Object(2).id, kept->Source().id);
}

}  // namespace
