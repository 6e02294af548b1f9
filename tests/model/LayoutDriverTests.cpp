/*
 * Checks how a model lays out a small chain of nodes: the gaps between layers, the start positions
 * given to unplaced nodes, and what a failure leaves behind. The fixture stacks three equal boxes
 * on one spot, so a later distance between them comes from PerformLayout. The tests steer the
 * model through layoutValues, updateResults and the chosen algorithm, then read the boxes back
 * from the nodes or from the positions recorded in seenByLayout. The layout flag links the steps:
 * it is up before the first layout and down after one that got past its Update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "ModelFixtures.h"
#include "QORApplicationFrame.h"

namespace {

struct Box {
    double x1, y1, x2, y2;
};

// A missing corner fails the test without stopping it and gives a box of zeros, so callers can go
// on reading coordinates. The third point is fetched because GetPoints asks for it, and is not
// used.
Box BoxOf(const QORIMdgNode_var& node) {
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    node->GetPoints(p1, p2, p3);
    EXPECT_TRUE(p1 && p2);
    return p1 && p2 ? Box{p1->x, p1->y, p2->x, p2->y} : Box{};
}

class LayoutDriver : public ::testing::Test {
protected:
    // A chain a -> b -> c of 40 x 20 boxes, all at (0, 0).
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            objects.push_back(MakeObject(name));
            nodes.push_back(MakeNode(objects.back()));
            nodes.back()->SetPoints(QORMathPoint2D(0, 0), QORMathPoint2D(40, 20));
            model->AddNode(nodes.back().get());
        }
        model->AddLink(nodes[0].get(), nodes[1].get(), "ab");
        model->AddLink(nodes[1].get(), nodes[2].get(), "bc");
    }

    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    std::vector<ModelAppObject_var> objects;
    std::vector<ModelNode_var> nodes;
};

TEST_F(LayoutDriver, LayeredLayoutUsesTheGapsTheModelGives) {
    struct Row {
        const char* name;
        long a, b;        // 0, 0: the base model's values
        double layerGap;  // what the boxes then show
    };
    constexpr auto kBaseGap = static_cast<double>(QORLumGraphViewModelBase::kDefaultLayerGap);
    for (const Row& row : {Row{"base_values", 0, 0, kBaseGap}, Row{"overridden", 30, 5, 30.0}}) {
        SCOPED_TRACE(row.name);
        model->layoutValues[0] = row.a;
        model->layoutValues[1] = row.b;
        // The first row ends with the flag at 0, so it is raised by hand to give both rows the
        // same start.
        model->_LayoutNeeded = 1;
        EXPECT_EQ(S_OK, model->PerformLayout());
        EXPECT_EQ(0, model->IsLayoutNeeded());
        const Box a = BoxOf(nodes[0].get()), b = BoxOf(nodes[1].get()), c = BoxOf(nodes[2].get());
        // The gap runs from the bottom of one box to the top of the next. With a gap of 30 and a
        // first box from y 0 to 20, the second would span 50 to 70 and the third 100 to 120.
        EXPECT_DOUBLE_EQ(row.layerGap, b.y1 - a.y2);
        EXPECT_DOUBLE_EQ(row.layerGap, c.y1 - b.y2);
        EXPECT_DOUBLE_EQ(40.0, a.x2 - a.x1);
        EXPECT_DOUBLE_EQ(20.0, c.y2 - c.y1);
    }
}

TEST_F(LayoutDriver, NodesAreSortedByTheirApplicationObjects) {
    model->PerformLayout();
    QORListValQORBaseUnknown_var sorted;
    model->GetNodes(sorted);
    // The list counts from 1, so three nodes give the pairs (1, 2) and (2, 3). A result below 0
    // also rules out equal keys.
    for (int i = 1; i < sorted.Size(); ++i) {
        EXPECT_LT(ModelTestModel::_SortCompareNodeHandlers(&sorted[i], &sorted[i + 1]), 0);
    }
}

TEST_F(LayoutDriver, ForceDirectedSeedsUnplacedNodesOnTheDiagonalInSortedOrder) {
    model->SetLayoutAlgorithm(QORILumGraphViewModel::ForceDirectedLayout);
    // The flag is up because nothing has been laid out yet, not because the algorithm was changed.
    EXPECT_EQ(1, model->IsLayoutNeeded());
    model->recordLayoutView = true;
    // Runs an idle step beforehand, so that the busy state checked below can be put down to
    // PerformLayout.
    QORApplicationFrame::OnIdle();
    EXPECT_EQ(S_OK, model->PerformLayout());
    EXPECT_TRUE(QORApplicationFrame::IsBusy());  // left for the host's idle step
    QORApplicationFrame::OnIdle();
    ASSERT_EQ(3u, model->seenByLayout.size());
    // The node at sorted position k, counted from 1, starts at (20k, 20k), which gives 20, 40 and
    // 60.
    EXPECT_EQ(QORMathPoint2D(20, 20), model->seenByLayout[0]);
    EXPECT_EQ(QORMathPoint2D(40, 40), model->seenByLayout[1]);
    EXPECT_EQ(QORMathPoint2D(60, 60), model->seenByLayout[2]);
    for (const auto& node : nodes) {
        const Box box = BoxOf(node.get());
        // Seeding and layout may move a box but must keep its size, so both corners have to move
        // together.
        EXPECT_DOUBLE_EQ(40.0, box.x2 - box.x1);
        EXPECT_DOUBLE_EQ(20.0, box.y2 - box.y1);
    }
}

TEST_F(LayoutDriver, SeedingLeavesPlacedAndHalfPlacedNodesAlone) {
    std::vector<ModelNode_var> sorted = nodes;
    // Repeats the model's own order, by application object address, so that sorted[i] is the node
    // seen at seenByLayout[i]. The addresses are compared as integers because the built-in order
    // of pointers to unrelated objects is unspecified.
    std::sort(sorted.begin(), sorted.end(), [](const ModelNode_var& x, const ModelNode_var& y) {
        return reinterpret_cast<std::uintptr_t>(x->underlying->GetImpl(0)) <
               reinterpret_cast<std::uintptr_t>(y->underlying->GetImpl(0));
    });
    // One coordinate other than zero is enough to count as placed; x alone being 0 does not make
    // the node a candidate for seeding.
    sorted[0]->SetPoints(QORMathPoint2D(0, 5), QORMathPoint2D(40, 25));  // placed, though near the origin
    sorted[1]->halfPoints = true;                                        // top-left only
    model->SetLayoutAlgorithm(static_cast<QORILumGraphViewModel::LayoutAlgorithm>(7));  // any nonzero value
    model->recordLayoutView = true;
    model->PerformLayout();
    ASSERT_EQ(3u, model->seenByLayout.size());
    EXPECT_EQ(QORMathPoint2D(0, 5), model->seenByLayout[0]);
    EXPECT_EQ(QORMathPoint2D(0, 0), model->seenByLayout[1]);
    // This is the third position, so 3 * 20 = 60 although the two nodes before it were skipped.
    // Counting seeded nodes alone would give 20.
    EXPECT_EQ(QORMathPoint2D(60, 60), model->seenByLayout[2]);  // the offset counts every position
}

TEST_F(LayoutDriver, FailingUpdateLaysNothingOutAndKeepsTheFlag) {
    // The results are handed out one per Update, in order, so this makes the very first one fail.
    model->updateResults = {E_FAIL};
    EXPECT_EQ(E_FAIL, model->PerformLayout());
    EXPECT_EQ(1, model->IsLayoutNeeded());
    for (const auto& node : nodes) {
        const Box box = BoxOf(node.get());
        EXPECT_EQ(0.0, box.x1);
        EXPECT_EQ(0.0, box.y1);
    }
}

TEST_F(LayoutDriver, FailingLayoutIsPassedOnButCountsAsDone) {
    // The algorithm reads the nodes through the model: a failing second
    // Update makes its GetNodes, and so DoLayout, fail.
    model->updateResults = {S_OK, E_FAIL};
    EXPECT_EQ(E_FAIL, model->PerformLayout());
    // Unlike a failing first Update, this failure takes the flag down, so the returned code is
    // what tells a caller that the layout did not succeed.
    EXPECT_EQ(0, model->IsLayoutNeeded());
}

TEST_F(LayoutDriver, ChangingTheAlgorithmDoesNotAskForAnotherLayout) {
    // A finished layout takes the flag down first; otherwise the 0 below could not be told from a
    // flag that was still up.
    model->PerformLayout();
    model->SetLayoutAlgorithm(QORILumGraphViewModel::ForceDirectedLayout);
    EXPECT_EQ(0, model->IsLayoutNeeded());
}

}  // namespace
