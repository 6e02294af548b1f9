// What the window's tool bar and context menu ask of the module: the shown
// neighbourhood as DOT, read back through cgraph; another depth; another
// layout algorithm.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "module/NeighbourhoodDot.h"
#include "sources/Sources.h"
#include "tool/Session.h"

namespace {

using lumgraph::Session;
using lumgraph::SourceGraph;

// a -> b -> c -> d, two links b -> c, and h, which points at b with three
// leaves that a limit of 2 summarises. Names that DOT must quote.
std::shared_ptr<const SourceGraph> Chain() {
    return std::make_shared<const SourceGraph>(lumgraph::LoadDotText(
        R"(digraph chain {
             a [label="Feed \"A\"\nC:\\tmp"];
             a -> b; b -> c [label="flow"]; b -> c [label="bypass"]; c -> d;
             h -> b; h -> x1; h -> x2; h -> x3;
           })",
        "chain.gv"));
}

std::unique_ptr<Session> At(const std::shared_ptr<const SourceGraph>& graph, const std::string& id, int depth) {
    auto session = std::make_unique<Session>(graph, Session::Options{depth, false, false, 2});
    session->Activate(*graph->FindById(id));
    return session;
}

std::set<std::string> Ids(const SourceGraph& graph) {
    std::set<std::string> ids;
    for (const auto& object : graph.Objects()) ids.insert(object.id);
    return ids;
}

// Each link as "FROM>TO NAME".
std::multiset<std::string> Links(const SourceGraph& graph) {
    std::multiset<std::string> links;
    for (const auto& link : graph.Links()) {
        links.insert(graph.Object(link.from).id + ">" + graph.Object(link.to).id + " " + link.name);
    }
    return links;
}

TEST(NeighbourhoodDot, HoldsTheShownObjectsAndTheLinksAmongThemReadBackThroughCgraph) {
    const auto graph = Chain();
    struct Case {
        std::string active;
        int depth;
        std::set<std::string> ids;
        std::multiset<std::string> links;
    } cases[] = {
        {"b", 1, {"a", "b", "c", "h"}, {"a>b ", "b>c flow", "b>c bypass", "h>b "}},
        {"a", 1, {"a", "b"}, {"a>b "}},
        // h's leaves beyond the limit stand as a summary, which is left out.
        {"h", 1, {"h", "b", "x1"}, {"h>b ", "h>x1 "}},
        {"a", 3, {"a", "b", "c", "d"}, {"a>b ", "b>c flow", "b>c bypass", "c>d "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active + " at depth " + std::to_string(c.depth));
        const auto session = At(graph, c.active, c.depth);
        const SourceGraph back = lumgraph::LoadDotText(lumgraph::NeighbourhoodDot(session->Model()), "back.gv");
        EXPECT_EQ(c.ids, Ids(back));
        EXPECT_EQ(c.links, Links(back));
        if (const auto a = back.FindById("a")) {
            EXPECT_EQ((std::vector<std::string>{"Feed \"A\"", "C:\\tmp"}), back.Object(*a).lines);
        }
    }
}

TEST(AppModel, ANewDepthShowsTheWalkToItAtTheNextRefresh) {
    const auto graph = Chain();
    const auto session = At(graph, "a", 1);
    for (const auto& [depth, ids] : {std::pair<int, std::set<std::string>>{3, {"a", "b", "c", "d"}},
                                     {0, {"a"}},
                                     {2, {"a", "b", "c"}},
                                     {-1, {"a"}}}) {
        SCOPED_TRACE(depth);
        session->Model().SetDepth(depth);
        EXPECT_TRUE(session->Model().IsLayoutNeeded() || depth < 0);
        session->Settle();
        EXPECT_EQ(ids, Ids(lumgraph::LoadDotText(lumgraph::NeighbourhoodDot(session->Model()), "back.gv")));
        EXPECT_EQ(std::max(depth, 0), session->Model().Depth());
    }
}

TEST(AppModel, AnotherLayoutAlgorithmAsksForALayout) {
    const auto graph = Chain();
    const auto session = At(graph, "b", 1);
    ASSERT_FALSE(session->Model().IsLayoutNeeded());
    session->Model().SetLayoutAlgorithm(QORILumGraphViewModel::LayeredLayout);
    EXPECT_FALSE(session->Model().IsLayoutNeeded());  // the same one
    session->Model().SetLayoutAlgorithm(QORILumGraphViewModel::ForceDirectedLayout);
    EXPECT_TRUE(session->Model().IsLayoutNeeded());
    session->Settle();
    EXPECT_FALSE(session->Model().IsLayoutNeeded());
    EXPECT_EQ(QORILumGraphViewModel::ForceDirectedLayout, session->Model().LayoutAlgorithm());
}

}  // namespace
