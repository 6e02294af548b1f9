/*
 * Checks which links a model accepts, refuses and records, and how it orders nodes. AddLink is
 * driven with two nodes of the fixture, and the outcome is read in two places: the model's link
 * list and the nodes' own neighbours. The two can differ, since duplicates are judged by what is
 * attached to the nodes, while GetLinks reports what this model recorded. Direction matters
 * throughout, so a link from a to b leaves room for one from b to a.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "QORIMdgConnector.h"

namespace {

class Links : public ::testing::Test {
protected:
    void SetUp() override {
        model->AddNode(a.get());
        model->AddNode(b.get());
    }
    // Asks the model for its recorded links, so a link that another model attached to the same
    // nodes is not counted.
    int LinkCount() {
        QORListValQORBaseUnknown_var links;
        model->GetLinks(links);
        return links.Size();
    }

    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    ModelNode_var a = MakeNode(MakeObject("a"));
    ModelNode_var b = MakeNode(MakeObject("b"));
};

TEST_F(Links, AddLinkAttachesBothEndsAndRecordsTheLinkInOrder) {
    EXPECT_EQ(S_OK, model->AddLink(a.get(), b.get(), "first"));
    EXPECT_EQ(S_OK, model->AddLink(b.get(), a.get(), "reverse is another link"));
    QORListValQORBaseUnknown_var links;
    model->GetLinks(links);
    ASSERT_EQ(2, links.Size());
    // Lists count from 1, so links[1] is the link added first.
    EXPECT_EQ(QORUnicodeString("first"), QORIMdgLink_var(links[1])->GetName());
    EXPECT_TRUE(QORIMdgLink_var(links[1])->IsActivated());
    QORListValQORBaseUnknown_var neighbours;
    // Both nodes are asked, because a link attached at one end alone would still show up in the
    // model's list.
    a->GetOutgoingNodes(neighbours);
    EXPECT_EQ((std::vector<std::string>{"b"}), NamesOf(neighbours));
    b->GetIncomingNodes(neighbours);
    EXPECT_EQ((std::vector<std::string>{"a"}), NamesOf(neighbours));
}

TEST_F(Links, SecondLinkInTheSameDirectionIsRefused) {
    EXPECT_EQ(S_OK, model->AddLink(a.get(), b.get(), "x"));
    EXPECT_EQ(E_FAIL, model->AddLink(a.get(), b.get(), "y"));
    EXPECT_EQ(1, LinkCount());
}

TEST_F(Links, ALinkThatLeftItsNodesNoLongerBlocksAnotherButTheNewOneDoes) {
    // Each way of taking the link away, then the same link again, then a duplicate.
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; whatever they
        // need comes in as arguments.
        void (*takeAway)(ModelTestModel& model, QORIMdgNode* from, QORIMdgNode* to);
    } rows[] = {
        {"source disconnected", [](ModelTestModel&, QORIMdgNode* from, QORIMdgNode*) { from->Disconnect(); }},
        {"target disconnected", [](ModelTestModel&, QORIMdgNode*, QORIMdgNode* to) { to->Disconnect(); }},
        {"model cleaned up",
         [](ModelTestModel& m, QORIMdgNode* from, QORIMdgNode* to) {
             // Cleaning up also empties the node store, so both nodes go back in before the next
             // link is tried.
             m._Cleanup();
             m.AddNode(from);
             m.AddNode(to);
         }},
        {"link disconnected",
         [](ModelTestModel&, QORIMdgNode* from, QORIMdgNode*) {
             QORListValQORBaseUnknown_var links;
             from->GetOutgoingLinks(links);
             for (const auto& link : links) QORIMdgLink_var(link)->Disconnect();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(S_OK, model->AddLink(a.get(), b.get(), "x"));
        row.takeAway(*model, a.get(), b.get());
        // Success here shows that no trace of the old link is left to block it. The refusal that
        // follows shows that the new link is noticed in turn, so the duplicate check has not
        // merely been switched off.
        EXPECT_EQ(S_OK, model->AddLink(a.get(), b.get(), "again"));
        EXPECT_EQ(E_FAIL, model->AddLink(a.get(), b.get(), "duplicate"));
        EXPECT_EQ(S_OK, model->AddLink(b.get(), a.get(), "reverse"));
        EXPECT_EQ(E_FAIL, model->AddLink(b.get(), a.get(), "reverse duplicate"));
        // Clears both directions, or the next row's first AddLink would be refused as a duplicate.
        model->_Cleanup();
        model->AddNode(a.get());
        model->AddNode(b.get());
    }
}

TEST_F(Links, ALinkMadeByAnotherModelOverTheSameNodesIsADuplicate) {
    const ModelTestModel_var other = ModelTestModel_var::Adopt(new ModelTestModel);
    other->AddNode(a.get());
    other->AddNode(b.get());
    ASSERT_EQ(S_OK, other->AddLink(a.get(), b.get(), "theirs"));
    // This model has no link of its own yet, so the refusal must come from what the other model
    // attached to the shared nodes.
    EXPECT_EQ(E_FAIL, model->AddLink(a.get(), b.get(), "ours"));
    EXPECT_EQ(0, LinkCount());
}

TEST_F(Links, AHubTakesOneLinkToEachLeafEitherWay) {
    std::vector<ModelNode_var> leaves;
    for (int i = 0; i < 500; ++i) {
        leaves.push_back(MakeNode(MakeObject("leaf" + std::to_string(i))));
        model->AddNode(leaves.back().get());
        // Half the leaves link first to the hub, half from it.
        const bool out = i % 2 == 0;
        ASSERT_EQ(S_OK, model->AddLink(out ? a.get() : leaves.back().get(), out ? leaves.back().get() : a.get(), "l"));
    }
    // Repeats each leaf's first direction, which must be refused, then adds the opposite one,
    // which must succeed. The hub carries hundreds of links by now, and a duplicate has to be
    // found among them whichever end the hub is.
    for (int i = 0; i < 500; ++i) {
        const bool out = i % 2 == 0;
        QORIMdgNode* hub = a.get();
        QORIMdgNode* leaf = leaves[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(E_FAIL, model->AddLink(out ? hub : leaf, out ? leaf : hub, "again")) << i;
        EXPECT_EQ(S_OK, model->AddLink(out ? leaf : hub, out ? hub : leaf, "back")) << i;
    }
    // 500 first links and 500 back links; the 500 refused repeats leave nothing behind.
    EXPECT_EQ(1000, LinkCount());
}

TEST_F(Links, NullEndsAreRefused) {
    EXPECT_EQ(E_FAIL, model->AddLink(QORIMdgNode_var(), b.get(), "x"));
    EXPECT_EQ(E_FAIL, model->AddLink(a.get(), QORIMdgNode_var(), "x"));
    EXPECT_EQ(0, LinkCount());
}

// A model whose links come from its own CreateNewLink, or fail to.
class OwnLinks : public ModelTestModel {
public:
    QORIMdgLink_var CreateNewLink(const QORIMdgNode_var& from, const QORIMdgNode_var& to,
                                  const QORUnicodeString& name) override {
        // Counted before the decision, so a refused link counts as well: one made and one refused
        // give 2.
        ++made;
        return refuse ? QORIMdgLink_var() : ModelTestModel::CreateNewLink(from, to, name);
    }
    bool refuse = false;
    int made = 0;
};

TEST_F(Links, DerivingModelMakesTheLinksAndMayRefuse) {
    QORVar<OwnLinks> own = QORVar<OwnLinks>::Adopt(new OwnLinks);
    own->AddNode(a.get());
    own->AddNode(b.get());
    EXPECT_EQ(S_OK, own->AddLink(a.get(), b.get(), "x"));
    own->refuse = true;
    // A null link from CreateNewLink has to come out of AddLink as a failure, with nothing
    // recorded.
    EXPECT_EQ(E_FAIL, own->AddLink(b.get(), a.get(), "y"));
    EXPECT_EQ(2, own->made);
    QORListValQORBaseUnknown_var links;
    own->GetLinks(links);
    EXPECT_EQ(1, links.Size());
}

TEST_F(Links, FailingAttachmentAtTheSourceLeavesTheLinkUnrecorded) {
    // A connector attached to another node cannot be attached here: a source
    // node that refuses every connector stands in for such a failure.
    class Refusing : public ModelNode {
    public:
        using ModelNode::ModelNode;
        // Refuses at the node itself, so AddLink gets as far as attaching before it fails.
        HRESULT AddConnector(QORIMdgConnector*) override { return E_FAIL; }
    };
    const QORVar<Refusing> refusing = QORVar<Refusing>::Adopt(new Refusing(MakeObject("r")));
    model->AddNode(refusing.get());
    EXPECT_EQ(E_FAIL, model->AddLink(refusing.get(), b.get(), "x"));
    EXPECT_EQ(0, LinkCount());
    // The two ends are treated differently. A refusing source stops the link before it is
    // recorded, while a refusing target gives the same E_FAIL but leaves the link in the list, so
    // E_FAIL alone does not mean that the list is unchanged.
    EXPECT_EQ(E_FAIL, model->AddLink(a.get(), refusing.get(), "y"));  // recorded all the same
    EXPECT_EQ(1, LinkCount());
}

TEST_F(Links, LinksAreNeverInversedAndNodesWithoutTheInterfaceCountAsExpanded) {
    model->AddLink(a.get(), b.get(), "x");
    QORListValQORBaseUnknown_var links;
    model->GetLinks(links);
    EXPECT_EQ(0, model->IsLinkInversed(QORIMdgLink_var(links[1])));
    EXPECT_EQ(0, model->IsLinkInversed(QORIMdgLink_var()));

    const auto plain = QORIMdgNode_var::Adopt(new ModelPlainNode(MakeObject("plain")));
    EXPECT_EQ(1, model->IsExpanded(plain, QORILumGraphNode::Incoming));
    EXPECT_EQ(1, model->IsExpanded(plain, QORILumGraphNode::Outgoing));
    a->neighbours[1] = 2;  // a has one outgoing link of two
    // The node keeps its expansion answer once worked out, so it is reset after the neighbour
    // count changes. One attached link out of two then makes the outgoing side not expanded.
    a->Initialize();
    EXPECT_EQ(0, model->IsExpanded(a.get(), QORILumGraphNode::Outgoing));
    EXPECT_EQ(1, model->IsExpanded(a.get(), QORILumGraphNode::Incoming));
}

TEST_F(Links, SortOrderIsByTheApplicationObjectsAddressNullFirst) {
    const ModelNode_var orphan = MakeNode(nullptr);
    // A second node over the application object of a, which must compare as equal to a although
    // the nodes differ.
    const ModelNode_var secondForA = MakeNode(QORVar<ModelAppObject>(a->underlying));
    QORBaseUnknown_var x(a.get()), y(b.get()), z(orphan.get()), w(secondForA.get());
    // Addresses change from run to run, so the expected sign is worked out here and not fixed.
    const bool aFirst = a->underlying->GetImpl(0) < b->underlying->GetImpl(0);
    EXPECT_EQ(aFirst ? -1 : 1, ModelTestModel::_SortCompareNodeHandlers(&x, &y));
    EXPECT_EQ(aFirst ? 1 : -1, ModelTestModel::_SortCompareNodeHandlers(&y, &x));
    // A node without an application object has the null key, which sorts before a real address.
    EXPECT_EQ(-1, ModelTestModel::_SortCompareNodeHandlers(&z, &x));
    EXPECT_EQ(0, ModelTestModel::_SortCompareNodeHandlers(&x, &w));
}

}  // namespace
