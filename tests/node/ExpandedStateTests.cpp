/*
 * Checks when a graph node counts as expanded in a direction and how long that answer is kept. The
 * tests set the neighbour counts of a probe node, attach links and call IsExpanded, while Cell
 * shows the cached answer and asked records the directions whose count was requested. An answer
 * stays in its cell until Initialize or Disconnect puts both cells back to -1, so it matters
 * whether links are added before or after the first question.
 */
#include <gtest/gtest.h>

#include "ProbeNode.h"

QOR_IMPLEMENT_CLASS(ProbeNode, QORLumGraphNodeAdapter, "LumGraphNodeTests")

namespace {

using Direction = QORILumGraphNode::GraphDirection;
constexpr Direction kIn = QORILumGraphNode::Incoming;
constexpr Direction kOut = QORILumGraphNode::Outgoing;
constexpr int kDefault = ProbeNode::kDefaultCount;

// Equality decides, so a surplus of links is as little expanded as a shortage: three links for a
// count of 2 give 0, and so does one link for a count of 4. With kDefault the side is expanded
// whatever the number of links.
struct ExpandedRow {
    const char* name;
    int incomingLinks, outgoingLinks;
    int incomingCount, outgoingCount;
    unsigned char incomingExpanded, outgoingExpanded;
};

class ExpandedState : public ::testing::TestWithParam<ExpandedRow> {};

TEST_P(ExpandedState, IsExpandedWhenTheLinksMatchTheNeighbourCount) {
    const ExpandedRow& row = GetParam();
    ProbeGraph g;
    g.AddLinks(row.incomingLinks, row.outgoingLinks);
    g.probe->counts[0] = row.incomingCount;
    g.probe->counts[1] = row.outgoingCount;
    EXPECT_EQ(row.incomingExpanded, g.probe->IsExpanded(kIn));
    EXPECT_EQ(row.outgoingExpanded, g.probe->IsExpanded(kOut));
}

INSTANTIATE_TEST_SUITE_P(Rows, ExpandedState,
                         ::testing::Values(ExpandedRow{"DefaultCount", 2, 3, kDefault, kDefault, 1, 1},
                                           ExpandedRow{"NoLinksCountZero", 0, 0, 0, 0, 1, 1},
                                           ExpandedRow{"ThreeOutgoingCountTwo", 0, 3, kDefault, 2, 1, 0},
                                           ExpandedRow{"MoreNeighboursThanLinks", 1, 0, 4, kDefault, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ExpandedCache, AnyNonzeroDirectionFillsTheOutgoingCellAndAsksForOutgoing) {
    ProbeGraph g;
    g.AddLinks(0, 1);
    EXPECT_EQ(1, g.probe->IsExpanded(static_cast<Direction>(5)));
    // The request carries 1, not the 5 that was passed in.
    EXPECT_EQ(std::vector<int>{1}, g.probe->asked);
    EXPECT_EQ(-1, g.probe->Cell(0));
    EXPECT_EQ(1, g.probe->Cell(1));
    EXPECT_EQ(1, g.probe->IsExpanded(kOut));
    EXPECT_EQ(1u, g.probe->asked.size()) << "answered from the cell";
}

// What ends a cached answer; the state for derived classes is reset by
// Initialize only.
struct ResetRow {
    const char* name;
    // A member pointer lets one test body run both resets.
    HRESULT (ProbeNode::*reset)();
    bool resetsDerivedState;
};

class ExpandedReset : public ::testing::TestWithParam<ResetRow> {};

TEST_P(ExpandedReset, CachedAnswerOutlivesNewLinksUntilReset) {
    ProbeGraph g;
    g.probe->counts[1] = 1;
    ASSERT_EQ(0, g.probe->IsExpanded(kOut));
    // Fills the incoming cell too; otherwise its -1 after the reset would prove nothing.
    EXPECT_EQ(1, g.probe->IsExpanded(kIn));
    g.AddLinks(0, 1);
    EXPECT_EQ(0, g.probe->IsExpanded(kOut)) << "a new link alone changes nothing";
    // These values differ from the cleared state, an empty text and -1, so a reset is visible.
    g.probe->CachedText() = "kept";
    g.probe->CachedValue() = 42;
    // Taken before the reset because the earlier questions have already been recorded.
    const std::size_t asked = g.probe->asked.size();

    EXPECT_EQ(S_OK, (g.probe.get()->*GetParam().reset)());
    EXPECT_EQ(-1, g.probe->Cell(0));
    EXPECT_EQ(-1, g.probe->Cell(1));
    const bool reset = GetParam().resetsDerivedState;
    EXPECT_EQ(reset ? QORUnicodeString("") : QORUnicodeString("kept"), g.probe->CachedText());
    EXPECT_EQ(reset ? -1 : 42, g.probe->CachedValue());
    g.probe->IsExpanded(kOut);
    EXPECT_EQ(asked + 1, g.probe->asked.size()) << "worked out afresh";
}

INSTANTIATE_TEST_SUITE_P(Resets, ExpandedReset,
                         ::testing::Values(ResetRow{"Initialize", &ProbeNode::Initialize, true},
                                           ResetRow{"Disconnect", &ProbeNode::Disconnect, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// With a count of 1, no link gives 0 and one link gives 1, so the second answer can only come from
// counting again.
TEST(ExpandedCache, AfterInitializeTheNewLinksCount) {
    ProbeGraph g;
    g.probe->counts[1] = 1;
    ASSERT_EQ(0, g.probe->IsExpanded(kOut));
    g.AddLinks(0, 1);
    g.probe->Initialize();
    EXPECT_EQ(1, g.probe->IsExpanded(kOut));
}

TEST(LumGraphNodeAdapter, StartsUndeterminedWithTheDerivedStateCleared) {
    // No graph and no Initialize call here: the values come from construction alone.
    const auto probe = QORVar<ProbeNode>::Adopt(new ProbeNode);
    EXPECT_EQ(-1, probe->Cell(0));
    EXPECT_EQ(-1, probe->Cell(1));
    EXPECT_EQ(-1, probe->CachedValue());
    EXPECT_TRUE(probe->CachedText().IsEmpty());
    EXPECT_EQ(nullptr, probe->GetImage());
    EXPECT_EQ(0, probe->ConnectedNodesCount(kIn));
}

}  // namespace
