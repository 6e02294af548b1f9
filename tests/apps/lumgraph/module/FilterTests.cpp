// Hiding nodes in the example module by kind, by name pattern and one at a
// time: which nodes are shown, which links are drawn and what the expand
// buttons and summaries count.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/AppNode.h"
#include "module/NeighbourhoodText.h"
#include "sources/Sources.h"
#include "ShownNames.h"
#include "tool/Session.h"

namespace {

using moduletest::ShownNames;

using lumgraph::Session;

// A tank between two valves, each with a pump beyond it; a sensor feeds the
// tank, which also feeds the drain pump directly:
//
//   Feed Pump -> Inlet Valve -> Tank -> Outlet Valve -> Drain Pump
//                Level Sensor -> Tank -> Drain Pump
std::shared_ptr<const lumgraph::SourceGraph> Plant() {
    return std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadDotText(R"(digraph plant {
  "Feed Pump" [kind=pump]; "Inlet Valve" [kind=valve]; "Tank" [kind=tank];
  "Outlet Valve" [kind=valve]; "Drain Pump" [kind=pump]; "Level Sensor" [kind=sensor];
  "Feed Pump" -> "Inlet Valve" -> "Tank" -> "Outlet Valve" -> "Drain Pump";
  "Level Sensor" -> "Tank"; "Tank" -> "Drain Pump";
}
)",
                                                                               "plant.gv"));
}

std::unique_ptr<Session> PlantSession(int limit = lumgraph::AppModel::kDefaultLimit, int depth = 2) {
    auto graph = Plant();
    auto session = std::make_unique<Session>(graph, Session::Options{depth, false, false, limit});
    session->Activate(*graph->FindByName("Tank"));
    return session;
}

// After a filter changed: the model refreshes and the view lays it out.
void Refresh(Session& session) {
    session.Model().Update();
    session.Settle();
}

// The drawn links as "from -> to".
std::set<std::string> Links(lumgraph::AppModel& model) {
    std::set<std::string> links;
    QORListValQORBaseUnknown_var all;
    model.GetLinks(all);
    for (const auto& entry : all) {
        const QORIMdgLink_var link(entry);
        std::string ends[2];
        for (const int end : {QORMdgFrom, QORMdgTo}) {
            QORIMdgNode* node = nullptr;
            link->GetNode(end, node);
            QORListValQORUnicodeString lines;
            model.GetNodeTexts(QORIMdgNode_var::Adopt(node), lines);
            ends[end] = lines[1].Utf8();
        }
        links.insert(ends[0] + " -> " + ends[1]);
    }
    return links;
}

lumgraph::AppNode* NodeNamed(lumgraph::AppModel& model, const std::string& name) {
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    for (const auto& entry : nodes) {
        if (model.IndexOf(entry) == model.Store().FindByName(name))
            return dynamic_cast<lumgraph::AppNode*>(entry.get());
    }
    return nullptr;
}

const std::set<std::string> kEveryone{"Feed Pump", "Inlet Valve", "Tank", "Outlet Valve", "Drain Pump", "Level Sensor"};

TEST(Filters, EachFilterHidesItsNodesAndThoseReachedOnlyThroughThem) {
    struct Case {
        const char* what;
        std::set<std::string> kinds;
        std::string pattern;
        std::vector<std::string> objects;
        std::set<std::string> shown;
        std::size_t hidden;
    } cases[] = {
        {"nothing hidden", {}, "", {}, kEveryone, 0},
        // The feed pump is reached only through the inlet valve; the drain
        // pump also straight from the tank.
        {"valves", {"valve"}, "", {}, {"Tank", "Level Sensor", "Drain Pump"}, 2},
        {"pumps", {"pump"}, "", {}, {"Inlet Valve", "Tank", "Outlet Valve", "Level Sensor"}, 2},
        {"pumps and sensors", {"pump", "sensor"}, "", {}, {"Inlet Valve", "Tank", "Outlet Valve"}, 3},
        {"the active node's kind", {"tank"}, "", {}, kEveryone, 0},
        {"a kind the graph lacks", {"reactor"}, "", {}, kEveryone, 0},
        {"names ending in valve, any case", {}, "*VALVE", {}, {"Tank", "Level Sensor", "Drain Pump"}, 2},
        {"one letter unknown",
         {},
         "d?ain pump",
         {},
         {"Feed Pump", "Inlet Valve", "Tank", "Outlet Valve", "Level Sensor"},
         1},
        {"a pattern matching only the active node", {}, "t*", {}, kEveryone, 0},
        {"a pattern matching a part of names only", {}, "pump", {}, kEveryone, 0},
        {"one node", {}, "", {"Inlet Valve"}, {"Tank", "Outlet Valve", "Drain Pump", "Level Sensor"}, 1},
        {"a node and a kind", {"sensor"}, "", {"Drain Pump"}, {"Feed Pump", "Inlet Valve", "Tank", "Outlet Valve"}, 2},
        {"a kind and a pattern", {"pump"}, "inlet*", {}, {"Tank", "Outlet Valve", "Level Sensor"}, 3},
    };
    for (const Case& c : cases) {
        const auto session = PlantSession();
        lumgraph::AppModel& model = session->Model();
        model.SetHiddenKinds(c.kinds);
        model.SetHiddenPattern(c.pattern);
        for (const std::string& name : c.objects) EXPECT_TRUE(model.Hide(*model.Store().FindByName(name))) << c.what;
        Refresh(*session);
        EXPECT_EQ(ShownNames(model), c.shown) << c.what;
        // What a filter matches counts as hidden, reached or not; the active node never.
        EXPECT_EQ(model.HiddenCount(), c.hidden) << c.what;
        // Showing all again brings the whole neighbourhood back.
        model.ShowAll();
        Refresh(*session);
        EXPECT_EQ(ShownNames(model), kEveryone) << c.what;
    }
}

TEST(Filters, TheActiveNodeIsNeverHiddenAndStaysShownWhenItMatches) {
    const auto session = PlantSession();
    lumgraph::AppModel& model = session->Model();
    const std::size_t tank = *model.Store().FindByName("Tank");
    EXPECT_FALSE(model.Hide(tank));
    EXPECT_FALSE(model.Hide(model.Store().ObjectCount()));
    model.SetHiddenKinds({"tank"});
    Refresh(*session);
    EXPECT_FALSE(model.IsHidden(tank));
    EXPECT_EQ(ShownNames(model), kEveryone);
    // Once another node is active, the tank is hidden like any other.
    session->Activate(*model.Store().FindByName("Inlet Valve"));
    EXPECT_TRUE(model.IsHidden(tank));
    EXPECT_EQ(ShownNames(model), (std::set<std::string>{"Inlet Valve", "Feed Pump"}));
}

TEST(Filters, LinksToHiddenNodesAreNotDrawnNorCountedOnTheExpandButtons) {
    const auto session = PlantSession();
    lumgraph::AppModel& model = session->Model();
    model.SetHiddenKinds({"valve"});
    Refresh(*session);
    EXPECT_EQ(Links(model), (std::set<std::string>{"Level Sensor -> Tank", "Tank -> Drain Pump"}));
    lumgraph::AppNode* tank = NodeNamed(model, "Tank");
    ASSERT_NE(tank, nullptr);
    // One neighbour left on each side, both shown: no button has more to show.
    EXPECT_EQ(tank->ConnectedNodesCount(QORILumGraphNode::Incoming), 1);
    EXPECT_EQ(tank->ConnectedNodesCount(QORILumGraphNode::Outgoing), 1);
    EXPECT_EQ(model.HiddenNeighbours(QORIMdgNode_var(tank), 0), 0);
    EXPECT_EQ(model.HiddenNeighbours(QORIMdgNode_var(tank), 1), 0);

    EXPECT_EQ(model.OrderedNeighbours(*model.Store().FindByName("Drain Pump"), 0),
              (std::vector<std::size_t>{*model.Store().FindByName("Tank")}));
}

TEST(Filters, HidingANodeThatIsNotShownChangesTheCountsOfItsShownNeighbours) {
    // At depth 1 the feed pump is not shown; the inlet valve's button has it to show.
    const auto session = PlantSession(lumgraph::AppModel::kDefaultLimit, 1);
    lumgraph::AppModel& model = session->Model();
    const std::set<std::string> before = ShownNames(model);
    ASSERT_EQ(before.count("Feed Pump"), 0u);
    lumgraph::AppNode* valve = NodeNamed(model, "Inlet Valve");
    ASSERT_NE(valve, nullptr);
    EXPECT_EQ(valve->ConnectedNodesCount(QORILumGraphNode::Incoming), 1);
    EXPECT_EQ(model.HiddenNeighbours(QORIMdgNode_var(valve), 0), 1);
    EXPECT_TRUE(model.Hide(*model.Store().FindByName("Feed Pump")));
    Refresh(*session);
    EXPECT_EQ(ShownNames(model), before);
    EXPECT_EQ(valve->ConnectedNodesCount(QORILumGraphNode::Incoming), 0);
    EXPECT_EQ(model.HiddenNeighbours(QORIMdgNode_var(valve), 0), 0);
    model.ShowAll();
    Refresh(*session);
    EXPECT_EQ(valve->ConnectedNodesCount(QORILumGraphNode::Incoming), 1);
}

// The summaries shown, as (owner, side).
std::set<std::pair<std::string, int>> Summaries(lumgraph::AppModel& model) {
    std::set<std::pair<std::string, int>> summaries;
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    for (const auto& entry : nodes) {
        if (const auto summary = model.SummaryOf(entry))
            summaries.emplace(summary->Source().lines.front(), summary->Side());
    }
    return summaries;
}

TEST(Filters, AHubsSummaryCountsAndPagesOnlyTheNeighboursNotHidden) {
    // Pages of one: the tank shows one neighbour a side and sums up the other.
    const auto session = PlantSession(1);
    lumgraph::AppModel& model = session->Model();
    using Owned = std::set<std::pair<std::string, int>>;
    EXPECT_EQ(Summaries(model), (Owned{{"Tank", 0}, {"Tank", 1}}));
    EXPECT_TRUE(model.Hide(*model.Store().FindByName("Level Sensor")));
    Refresh(*session);
    EXPECT_EQ(Summaries(model), (Owned{{"Tank", 1}}));
    EXPECT_EQ(ShownNames(model).count("Inlet Valve"), 1u);
    // The drain pump comes first of the tank's outgoing side; hidden, the
    // outlet valve takes its page and nothing is left to sum up.
    EXPECT_TRUE(model.Hide(*model.Store().FindByName("Drain Pump")));
    Refresh(*session);
    EXPECT_EQ(Summaries(model), Owned{});
    EXPECT_EQ(ShownNames(model), (std::set<std::string>{"Feed Pump", "Inlet Valve", "Tank", "Outlet Valve"}));
}

// The shown nodes as text lines, with the objects a row stands for.
std::vector<std::string> Texts(lumgraph::AppModel& model) {
    std::vector<std::string> texts;
    for (const lumgraph::NeighbourhoodLine& line : lumgraph::NeighbourhoodLines(model)) {
        const bool named = line.object && model.Store().Object(*line.object).lines.front() ==
                                              line.text.substr(0, line.text.find(" ("));
        EXPECT_EQ(line.object.has_value(), named) << line.text;
        texts.push_back(line.text);
    }
    return texts;
}

TEST(NeighbourhoodText, OneLinePerShownNodeFromTheFarthestIncomingBandToTheFarthestOutgoing) {
    const auto session = PlantSession(1);
    lumgraph::AppModel& model = session->Model();
    EXPECT_EQ(Texts(model), (std::vector<std::string>{
                                "Feed Pump (pump): incoming, 2 steps",
                                "Inlet Valve (valve): incoming, 1 step",
                                "+1 more: incoming of Tank",
                                "Tank (tank): active",
                                "Drain Pump (pump): outgoing, 1 step",
                                "+1 more: outgoing of Tank",
                            }));
    // What the filters hide is not listed, nor counted in a summary.
    model.SetHiddenKinds({"pump"});
    Refresh(*session);
    EXPECT_EQ(Texts(model), (std::vector<std::string>{
                                "Inlet Valve (valve): incoming, 1 step",
                                "+1 more: incoming of Tank",
                                "Tank (tank): active",
                                "Outlet Valve (valve): outgoing, 1 step",
                            }));
}

}  // namespace
