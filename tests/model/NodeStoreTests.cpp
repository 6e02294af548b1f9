/*
 * Checks how a model stores its nodes: under the identity of the application object behind them,
 * not of the node itself. AddNode, Contains and the hash and compare functions have to agree on
 * that key, with null as a valid key for nodes that have no object. Further tests follow the store
 * through its life: a table that is absent until the first node, an Update before each query, a
 * cleanup that cuts links, and copies that own separate tables.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"

namespace {

class NodeStore : public ::testing::Test {
protected:
    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    ModelAppObject_var pump = MakeObject("pump");
    ModelAppObject_var valve = MakeObject("valve");
};

TEST_F(NodeStore, TwoNodesForOneApplicationObjectAreOneNode) {
    const ModelNode_var first = MakeNode(pump);
    const ModelNode_var second = MakeNode(pump);
    EXPECT_EQ(S_OK, model->AddNode(first.get()));
    EXPECT_EQ(E_FAIL, model->AddNode(second.get()));
    EXPECT_EQ(1, model->Contains(first.get()));
    // The second node was refused, yet it is found, because it leads to the same key as the first.
    // The application object itself works as a key too.
    EXPECT_EQ(1, model->Contains(second.get()));
    EXPECT_EQ(1, model->Contains(pump.get()));
    EXPECT_EQ(0, model->Contains(valve.get()));
    QORListValQORBaseUnknown_var nodes;
    model->GetNodes(nodes);
    ASSERT_EQ(1, nodes.Size());
    // Objects are compared through GetImpl(0), which shows here that the refused node did not
    // replace the first.
    EXPECT_EQ(first->GetImpl(0), nodes[1]->GetImpl(0));
}

TEST_F(NodeStore, NodesWithoutApplicationObjectShareTheNullKey) {
    EXPECT_EQ(S_OK, model->AddNode(MakeNode(nullptr).get()));
    // Two different nodes without an object collide, so a model can hold one such node at a time.
    EXPECT_EQ(E_FAIL, model->AddNode(MakeNode(nullptr).get()));
    EXPECT_EQ(S_OK, model->AddNode(MakeNode(pump).get()));
}

TEST_F(NodeStore, NullHandlesAreRefusedOrAnsweredNo) {
    EXPECT_EQ(E_FAIL, model->AddNode(QORIMdgNode_var()));
    EXPECT_EQ(0, model->Contains(QORBaseUnknown_var()));
}

TEST_F(NodeStore, ContainsBeforeTheFirstNodeAndAfterCleanupAnswersNo) {
    EXPECT_EQ(0, model->Contains(pump.get()));
    // Asking does not create the table; it stays null until a node is added.
    EXPECT_EQ(nullptr, model->_NodeTable);
    model->AddNode(MakeNode(pump).get());
    model->_Cleanup();
    EXPECT_EQ(0, model->Contains(pump.get()));
    EXPECT_EQ(S_OK, model->AddNode(MakeNode(pump).get()));  // can be added again
}

TEST_F(NodeStore, AddNodeInitialisesTheNode) {
    const ModelNode_var node = MakeNode(pump);
    // Three outgoing neighbours are announced and none is attached, so the node first answers that
    // it is not expanded.
    node->neighbours[1] = 3;
    EXPECT_EQ(0, node->IsExpanded(QORILumGraphNode::Outgoing));  // cache filled
    model->AddNode(node.get());
    node->neighbours[1] = 0;
    // With no neighbours announced the node counts as expanded. A kept answer would still be 0.
    EXPECT_EQ(1, node->IsExpanded(QORILumGraphNode::Outgoing));  // Initialize reset it
}

TEST_F(NodeStore, GetNodesOfABaseModelFailsWithNotImplementedAndGivesNothing) {
    QORVar<QORLumGraphViewModelBase> base = QORVar<QORLumGraphViewModelBase>::Adopt(new QORLumGraphViewModelBase);
    base->AddNode(MakeNode(pump).get());
    QORListValQORBaseUnknown_var nodes;
    // Filled beforehand, so that the empty list below proves that GetNodes cleared it even though
    // it fails.
    nodes.Append(QORBaseUnknown_var(pump.get()));
    EXPECT_EQ(E_NOTIMPL, base->GetNodes(nodes));
    EXPECT_EQ(0, nodes.Size());
    EXPECT_EQ(E_NOTIMPL, base->GetLinks(nodes));
}

TEST_F(NodeStore, UpdateRunsOncePerQueryAndAPositiveResultIsPassedOn) {
    model->script = [this](ModelTestModel& m) {
        // The node is added from inside the first Update, so finding it in the list shows that
        // Update runs before the nodes are collected.
        if (m.updates == 1) m.AddNode(MakeNode(pump).get());
    };
    model->updateResults = {S_FALSE, E_FAIL};
    QORListValQORBaseUnknown_var nodes;
    // S_FALSE is a success code, so the list is filled and the code is handed on. After E_FAIL the
    // list is empty although the node is still stored.
    EXPECT_EQ(S_FALSE, model->GetNodes(nodes));
    EXPECT_EQ(1, nodes.Size());
    EXPECT_EQ(E_FAIL, model->GetNodes(nodes));
    EXPECT_EQ(0, nodes.Size());
    EXPECT_EQ(2, model->updates);
}

TEST_F(NodeStore, CleanupDisconnectsEveryNodeAndCallsTheHook) {
    class CountingModel : public ModelTestModel {
    public:
        void CleanupNode(const QORIMdgNode_var& node) override {
            ++cleaned;
            // Counts and then passes the call on, so the base class still does its part for the
            // node.
            ModelTestModel::CleanupNode(node);
        }
        int cleaned = 0;
    };
    QORVar<CountingModel> counting = QORVar<CountingModel>::Adopt(new CountingModel);
    const ModelNode_var a = MakeNode(pump);
    const ModelNode_var b = MakeNode(valve);
    counting->AddNode(a.get());
    counting->AddNode(b.get());
    counting->AddLink(a.get(), b.get(), "feeds");
    counting->_Cleanup();
    EXPECT_EQ(2, counting->cleaned);
    QORListValQORBaseUnknown_var links;
    // Looks at the node and then at the model, because the link has to be gone from both.
    a->GetOutgoingLinks(links);
    EXPECT_EQ(0, links.Size());
    counting->GetLinks(links);
    EXPECT_EQ(0, links.Size());
}

TEST_F(NodeStore, KeyAndHashFollowTheApplicationObject) {
    const ModelNode_var node = MakeNode(pump);
    const ModelNode_var orphan = MakeNode(nullptr);
    EXPECT_EQ(ModelTestModel::_HashNode(node.get()), ModelTestModel::_HashNode(pump.get()));
    // The hash is the object's address without its three lowest bits, cut to an unsigned int:
    // address 0x1000 gives 0x200. Those bits are 0 for objects aligned to eight bytes and would
    // not help to spread the keys.
    EXPECT_EQ(static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(pump->GetImpl(0)) >> 3),
              ModelTestModel::_HashNode(node.get()));
    EXPECT_EQ(0u, ModelTestModel::_HashNode(orphan.get()));
    // Here 1 means the same key and 0 a different one, unlike the sort comparison, where 0 means
    // equal.
    EXPECT_EQ(1, ModelTestModel::_CompareNodes(node.get(), pump.get()));
    EXPECT_EQ(1, ModelTestModel::_CompareNodes(orphan.get(), nullptr));
    EXPECT_EQ(0, ModelTestModel::_CompareNodes(node.get(), valve.get()));
    EXPECT_EQ(pump->GetImpl(0), ModelTestModel::_GetUnderlyingObject(node.get())->GetImpl(0));
    // An object that is not a node is its own underlying object, which lets nodes and application
    // objects be mixed in lookups.
    EXPECT_EQ(valve->GetImpl(0), ModelTestModel::_GetUnderlyingObject(valve.get())->GetImpl(0));
    EXPECT_EQ(nullptr, ModelTestModel::_GetUnderlyingObject(orphan.get()).get());
}

TEST_F(NodeStore, CopiesOwnTheirTablesAndNeverShareThem) {
    const ModelNode_var a = MakeNode(pump);
    const ModelNode_var b = MakeNode(valve);
    model->AddNode(a.get());
    model->AddNode(b.get());
    model->AddLink(a.get(), b.get(), "feeds");
    model->SetActiveObject(a.get());
    model->SetLayoutAlgorithm(QORILumGraphViewModel::ForceDirectedLayout);
    QORListValQORBaseUnknown_var nodes;
    model->GetConnectedNodes(nodes, 0);  // builds the neighbourhood tables

    {
        ModelTestModel copy(*model);
        EXPECT_NE(copy._NodeTable, model->_NodeTable);
        EXPECT_NE(copy._UpTable, model->_UpTable);
        EXPECT_NE(copy._DownTable, model->_DownTable);
        EXPECT_EQ(1, copy.Contains(pump.get()));
        EXPECT_EQ(QORILumGraphViewModel::ForceDirectedLayout, copy._LayoutAlgorithm);
        EXPECT_EQ(pump->GetImpl(0), ModelTestModel::_GetUnderlyingObject(copy.GetActiveObject())->GetImpl(0));
        unsigned char in = 0, out = 0;
        // The copy answers without a walk of its own, so the contents of the neighbourhood tables
        // were copied along.
        copy.IsConnectedToActiveNode(b.get(), in, out);
        EXPECT_EQ(1, out);

        const ModelAppObject_var tank = MakeObject("tank");
        ModelTestModel assigned;
        // Gives the target a table of its own before the assignment, which must replace that
        // content and not merge it.
        assigned.AddNode(MakeNode(tank).get());
        assigned = copy;
        // Assigning to itself must not drop the table before it is read; valve is still found
        // afterwards.
        assigned = assigned;
        EXPECT_NE(assigned._NodeTable, copy._NodeTable);
        EXPECT_EQ(1, assigned.Contains(valve.get()));
        EXPECT_EQ(0, assigned.Contains(tank.get()));
    }  // both copies delete their own tables; the model's stay valid
    EXPECT_EQ(1, model->Contains(pump.get()));
    model->GetConnectedNodes(nodes, 0);
    EXPECT_EQ(3, nodes.Size());  // a on the incoming side; a, b on the outgoing side
}

}  // namespace
