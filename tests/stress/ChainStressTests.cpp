// A very long chain through the model: the walk must reach both ends
// without exhausting the stack, and the layered layout must give each link
// of the chain its own layer.

#include <gtest/gtest.h>

#include <vector>

#include "BoxChecks.h"
#include "ModelFixtures.h"
#include "StressScale.h"

namespace {

struct Chain {
    explicit Chain(int length) {
        nodes.reserve(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            nodes.push_back(MakeNode(MakeObject("")));
            nodes.back()->SetPoints(QORMathPoint2D(0, 0), QORMathPoint2D(80, 24));
            EXPECT_EQ(S_OK, model->AddNode(nodes.back().get()));
            if (i > 0) {
                EXPECT_EQ(S_OK, model->AddLink(nodes[nodes.size() - 2].get(), nodes.back().get(), ""));
            }
        }
    }
    std::pair<int, int> Sides(const ModelNode_var& node) {
        unsigned char in = 9;
        unsigned char out = 9;
        model->IsConnectedToActiveNode(node.get(), in, out);
        return {in, out};
    }

    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    std::vector<ModelNode_var> nodes;
};

TEST(ChainStress, TheWalkReachesTheFarEndOfALongChainOnEachSide) {
    Chain chain(StressSize(1000000, 20000));
    const int length = static_cast<int>(chain.nodes.size());
    QORListValQORBaseUnknown_var list;

    chain.model->SetActiveObject(chain.nodes.front().get());
    ASSERT_EQ(S_OK, chain.model->GetConnectedNodes(list, 0));
    ASSERT_EQ(length + 1,
              list.Size());  // the top alone upwards, the whole chain downwards
    EXPECT_TRUE(list[2]->IsEqual(chain.nodes.front().get()));
    EXPECT_TRUE(list[list.Size()]->IsEqual(chain.nodes.back().get()));
    EXPECT_EQ(std::make_pair(0, 1), chain.Sides(chain.nodes.back()));

    chain.model->SetActiveObject(chain.nodes.back().get());
    ASSERT_EQ(S_OK, chain.model->GetConnectedNodes(list, 0));
    ASSERT_EQ(length + 1, list.Size());
    EXPECT_TRUE(list[length]->IsEqual(chain.nodes.front().get()));
    EXPECT_EQ(std::make_pair(1, 0), chain.Sides(chain.nodes.front()));

    // From the middle, through the public walk: already on the incoming
    // side, new on the outgoing one, so it walks down to the bottom again.
    const int middle = length / 2;
    EXPECT_EQ(S_OK, chain.model->AddConnectedNodes(chain.nodes[middle].get(), 1, 1));
    EXPECT_EQ(std::make_pair(1, 1), chain.Sides(chain.nodes[middle + 1]));
    EXPECT_EQ(std::make_pair(1, 0), chain.Sides(chain.nodes[middle - 1]));
    ASSERT_EQ(S_OK, chain.model->GetConnectedNodes(list, 0));
    EXPECT_EQ(length + 1 + (length - middle - 1), list.Size());
}

TEST(ChainStress, TheLayeredLayoutGivesEachNodeOfALongChainItsOwnLayer) {
    Chain chain(StressSize(1000000, 20000));
    chain.model->SetActiveObject(chain.nodes.front().get());
    ASSERT_EQ(S_OK, chain.model->PerformLayout());
    EXPECT_EQ(0, chain.model->IsLayoutNeeded());
    QORListValQORBaseUnknown_var list;
    ASSERT_EQ(S_OK, chain.model->GetNodes(list));
    EXPECT_EQ(static_cast<int>(chain.nodes.size()), list.Size());
    ExpectBoxesSetAndApart(chain.nodes, 10000, 1);
    for (std::size_t i = 1; i < chain.nodes.size(); ++i) {
        const double above = BoxOf(chain.nodes[i - 1].get()).bottomRight.y;
        const double below = BoxOf(chain.nodes[i].get()).topLeft.y;
        if (!(below > above)) {
            ADD_FAILURE() << "node " << i << " is not below node " << i - 1 << ": " << below << " <= " << above;
            break;
        }
    }
}

}  // namespace
