/*
 * Checks the neighbourhood of the active node: which nodes are reached going up through incoming
 * links and down through outgoing ones, and when that knowledge is renewed. The fixture builds
 * graphs from short texts, sets an active node and calls GetConnectedNodes, which walks the graph
 * and fills an up table and a down table. IsConnectedToActiveNode then answers from those tables,
 * so a full walk comes before the questions about sides. The _ActiveChanged flag decides whether
 * the next query walks again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "QORMdgLinkImpl.h"

namespace {

// A model over named nodes, with links added by name ("a>b").
class Neighbourhood : public ::testing::Test {
protected:
    // Gives the node of that name, creating it and adding it to the model at first use. The maps
    // keep handles on node and object, so the returned raw pointer stays good until the map entry
    // goes.
    QORIMdgNode* Node(const std::string& name) {
        auto& node = nodes[name];
        if (!node) {
            objects[name] = MakeObject(name);
            node = MakeNode(objects[name]);
            model->AddNode(node.get());
        }
        return node.get();
    }
    void Links(std::initializer_list<const char*> links) {
        for (const std::string link : links) {
            // For "p1>a" the arrow is at index 2, so the source is the first two characters and
            // the target starts at index 3.
            const auto arrow = link.find('>');
            ASSERT_EQ(S_OK, model->AddLink(Node(link.substr(0, arrow)), Node(link.substr(arrow + 1)), link.c_str()));
        }
    }
    // With direct 0 the list holds the whole walk, with 1 just the immediate neighbours. Any
    // result from 0 up is accepted, because success codes are not negative.
    std::vector<std::string> Connected(unsigned char direct) {
        QORListValQORBaseUnknown_var list;
        EXPECT_GE(model->GetConnectedNodes(list, direct), 0);
        return NamesOf(list);
    }
    std::pair<int, int> Sides(const std::string& name) {
        // Starts from 9, which is neither answer, so an output left unwritten would show up in the
        // comparison.
        unsigned char in = 9, out = 9;
        EXPECT_EQ(S_OK, model->IsConnectedToActiveNode(Node(name), in, out));
        return {in, out};
    }

    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    std::map<std::string, ModelAppObject_var> objects;
    std::map<std::string, ModelNode_var> nodes;
};

using Names = std::vector<std::string>;

TEST_F(Neighbourhood, WalkGoesUpThroughIncomingNodesAndDownThroughOutgoingLinksDepthFirst) {
    // Two parents of a, each with a parent; a with two children, one with a child.
    Links({"p1>a", "p2>a", "g1>p1", "g2>p2", "a>c1", "a>c2", "c1>d1"});
    model->SetActiveObject(Node("a"));
    // The upward half is a, p1, g1, p2, g2 and the downward half a, c1, d1, c2. Each parent's
    // branch is finished before the next parent, and the active node opens both halves, which
    // makes nine entries for eight nodes.
    EXPECT_EQ((Names{"a", "p1", "g1", "p2", "g2", "a", "c1", "d1", "c2"}), Connected(0));
    EXPECT_EQ((Names{"p1", "p2", "c1", "c2"}), Connected(1));
    EXPECT_EQ(std::make_pair(1, 1), Sides("a"));
    EXPECT_EQ(std::make_pair(1, 0), Sides("g2"));
    EXPECT_EQ(std::make_pair(0, 1), Sides("d1"));
}

TEST_F(Neighbourhood, ParentOfAChildIsOnNeitherSide) {
    Links({"a>c", "other>c"});
    model->SetActiveObject(Node("a"));
    // Called for the tables it fills, not for its list. Going down from a reaches c, but the walk
    // does not turn upwards there, so the other parent stays unseen.
    Connected(0);
    EXPECT_EQ(std::make_pair(0, 0), Sides("other"));
}

TEST_F(Neighbourhood, WalkEndsOnCycles) {
    Links({"a>b", "b>a"});
    model->SetActiveObject(Node("a"));
    // Going up gives a, then b, whose incoming node a has been seen already; going down gives the
    // same two. The side tables are what stops the walk.
    EXPECT_EQ((Names{"a", "b", "a", "b"}), Connected(0));
}

TEST_F(Neighbourhood, InactiveLinkIsNotFollowedDownwards) {
    Links({"a>b"});
    // A link made inactive (flag 0) by a deriving model's own CreateNewLink.
    class InactiveLinks : public ModelTestModel {
    public:
        QORIMdgLink_var CreateNewLink(const QORIMdgNode_var&, const QORIMdgNode_var&,
                                      const QORUnicodeString& name) override {
            auto* link = new QORMdgLinkImpl(name, 0);
            QORIMdgLink_var handle(link);
            // The new object already carries one reference and the handle took its own, so the
            // first is given up here and the returned handle is left as owner.
            link->Release();
            return handle;
        }
    };
    QORVar<InactiveLinks> inactive = QORVar<InactiveLinks>::Adopt(new InactiveLinks);
    // The fixture's object is reused in a new node, because the fixture's own node for it is
    // already linked to b.
    const ModelNode_var a = MakeNode(objects["a"]);
    const ModelNode_var x = MakeNode(MakeObject("x"));
    inactive->AddNode(a.get());
    inactive->AddNode(x.get());
    inactive->AddLink(a.get(), x.get(), "off");
    inactive->SetActiveObject(a.get());
    QORListValQORBaseUnknown_var list;
    inactive->GetConnectedNodes(list, 0);
    EXPECT_EQ((Names{"a", "a"}), NamesOf(list));
    inactive->GetConnectedNodes(list, 1);  // direct neighbours are not filtered
    EXPECT_EQ((Names{"x"}), NamesOf(list));
}

TEST_F(Neighbourhood, ActiveNodeWithoutConnectionsComesTwice) {
    Node("lonely");
    model->SetActiveObject(Node("lonely"));
    EXPECT_EQ((Names{"lonely", "lonely"}), Connected(0));
    EXPECT_TRUE(Connected(1).empty());
}

TEST_F(Neighbourhood, NodeFirstSeenOnOneSideIsWalkedOnTheOtherToo) {
    // Both flags: the node is already on the incoming side but new on the
    // outgoing side, so the walk goes on from it on both sides.
    Links({"up>n", "n>down"});
    // An active node without links makes the tables exist while leaving n, up and down out of
    // them.
    model->SetActiveObject(Node("other"));
    Connected(0);
    EXPECT_EQ(S_OK, model->AddConnectedNodes(Node("n"), 1, 0));
    EXPECT_EQ(S_OK, model->AddConnectedNodes(Node("n"), 1, 1));
    EXPECT_EQ(std::make_pair(1, 0), Sides("up"));
    EXPECT_EQ(std::make_pair(0, 1), Sides("down"));
    EXPECT_EQ(E_FAIL, model->AddConnectedNodes(QORIMdgNode_var(), 1, 1));
    // Asking for neither side is not an error, unlike a null node.
    EXPECT_EQ(S_OK, model->AddConnectedNodes(Node("n"), 0, 0));
}

TEST_F(Neighbourhood, WithoutActiveNodeThereIsNoNeighbourhood) {
    Links({"a>b"});
    EXPECT_TRUE(Connected(1).empty());
    EXPECT_TRUE(Connected(0).empty());
    // Without an active node the query does not even create an empty table, so code reading the
    // tables has to expect null.
    EXPECT_EQ(nullptr, model->_UpTable);
    unsigned char in = 7, out = 7;
    EXPECT_EQ(E_FAIL, model->IsConnectedToActiveNode(QORIMdgNode_var(), in, out));
    // The outputs are set to 0 even on failure, so a caller that ignores the result does not read
    // its own old values.
    EXPECT_EQ(0, in);
    EXPECT_EQ(0, out);
}

TEST_F(Neighbourhood, FailingUpdateStillRebuildsTheNeighbourhood) {
    Links({"a>b"});
    model->SetActiveObject(Node("a"));
    model->updateResults = {E_FAIL};
    QORListValQORBaseUnknown_var list;
    EXPECT_EQ(E_FAIL, model->GetConnectedNodes(list, 0));
    EXPECT_EQ(0, list.Size());
    // The list came back empty, yet b is known to lie on the outgoing side, so the tables were
    // filled in spite of the failed Update.
    EXPECT_EQ(std::make_pair(0, 1), Sides("b"));
}

struct ActiveCase {
    const char* name;
    const char* startActive;  // "" for none
    const char* newActive;    // "object:x" an application object, "node:x" a second node for x, "null"
    bool changes;
};

class SetActiveObject : public Neighbourhood, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(SetActiveObject, ChangesOnlyForAnotherApplicationObject) {
    const ActiveCase& c = GetParam();
    Links({"a>b"});
    if (*c.startActive) model->SetActiveObject(Node(c.startActive));
    QORListValQORBaseUnknown_var refreshed;
    model->GetNodes(refreshed);  // clears the flag
    ASSERT_EQ(0, model->_ActiveChanged);
    const std::string what = c.newActive;
    QORBaseUnknown_var target;
    // Holds the second node for the rest of the test, beside the handle that is passed in.
    ModelNode_var keep;
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    if (what.rfind("object:", 0) == 0) {
        const std::string name = what.substr(7);
        // Looks the name up with count first, since indexing the map with an unknown name would
        // insert a null handle. A stranger gets a new object that has no node in the model.
        target = objects.count(name) ? objects[name].get() : MakeObject(name).get();
    } else if (what.rfind("node:", 0) == 0) {
        keep = MakeNode(objects[what.substr(5)]);  // not in the model: a second node for the same object
        target = keep.get();
    }
    EXPECT_EQ(S_OK, model->SetActiveObject(target));
    // What counts is the application object behind the target, so swapping one node of a for
    // another is no change, while going from a to nothing is.
    EXPECT_EQ(c.changes ? 1 : 0, model->_ActiveChanged);
}

// The last argument turns the case names into test names, so they must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SetActiveObject,
                         ::testing::Values(ActiveCase{"same_application_object", "a", "object:a", false},
                                           ActiveCase{"another_node_for_the_same_object", "a", "node:a", false},
                                           ActiveCase{"another_node", "a", "node:b", true},
                                           ActiveCase{"object_that_is_no_node_clears_it", "a", "object:stranger", true},
                                           ActiveCase{"null_while_none", "", "null", false},
                                           ActiveCase{"null_clears_it", "a", "null", true},
                                           ActiveCase{"first_node", "", "node:b", true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Neighbourhood, ObjectThatIsNoNodeLeavesBothTablesAbsent) {
    Links({"a>b"});
    model->SetActiveObject(Node("a"));
    Connected(0);
    model->SetActiveObject(MakeObject("stranger").get());
    EXPECT_EQ(nullptr, model->GetActiveObject().get());
    Connected(0);
    EXPECT_EQ(nullptr, model->_UpTable);
    EXPECT_EQ(nullptr, model->_DownTable);
}

TEST_F(Neighbourhood, TablesAreNotRefreshedUntilTheActiveNodeChanges) {
    Links({"a>b"});
    model->SetActiveObject(Node("a"));
    Connected(0);
    Links({"b>c"});
    // The new link makes c reachable from a, but the tables date from before it and still answer
    // no.
    EXPECT_EQ(std::make_pair(0, 0), Sides("c"));
    // Setting a again straight away would count as no change, so the active node goes to b and
    // back to raise the flag.
    model->SetActiveObject(Node("b"));
    model->SetActiveObject(Node("a"));
    Connected(0);
    EXPECT_EQ(std::make_pair(0, 1), Sides("c"));
}

TEST_F(Neighbourhood, CleanupForgetsTheNeighbourhoodAndWalksAgainAfterwards) {
    // The neighbourhood tables hold raw pointers; after _Cleanup released the
    // nodes, reading them would make handles on freed objects.
    {
        Links({"a>b"});
        model->SetActiveObject(Node("a"));
        Connected(0);
    }
    model->_Cleanup();
    nodes.clear();  // the last references to the nodes go here
    EXPECT_EQ(nullptr, model->_UpTable);
    EXPECT_EQ(1, model->_ActiveChanged);
    // The cleanup cut the links of a, so b is no longer reached, and a appears once for each side.
    EXPECT_EQ((Names{"a", "a"}), Connected(0));  // the active node alone, walked again
}

// The walk goes half a million nodes deep each way, where one nested call per node could use up
// the stack.
TEST_F(Neighbourhood, MillionNodeChainIsWalkedWithoutRecursion) {
    constexpr int kLength = 1'000'000;
    std::vector<ModelNode_var> chain;
    chain.reserve(kLength);
    for (int i = 0; i < kLength; ++i) {
        chain.push_back(ModelNode_var::Adopt(new ModelNode(MakeObject(std::to_string(i)))));
        ASSERT_EQ(S_OK, model->AddNode(chain.back().get()));
        if (i > 0) {
            ASSERT_EQ(S_OK, model->AddLink(chain[i - 1].get(), chain[i].get(), "next"));
        }
    }
    model->SetActiveObject(chain[kLength / 2].get());
    QORListValQORBaseUnknown_var list;
    ASSERT_EQ(S_OK, model->GetConnectedNodes(list, 0));
    // From index 500000 the upward half has 500001 nodes and the downward half 500000, which is
    // one more than the chain because the active node is in both.
    EXPECT_EQ(kLength + 1, list.Size());
    EXPECT_EQ(chain[kLength / 2]->GetImpl(0), list[1]->GetImpl(0));
    // The first node of the chain ends the upward half at position 500001, and the last one ends
    // the whole list at position 1000001.
    EXPECT_EQ(chain[0]->GetImpl(0), list[kLength / 2 + 1]->GetImpl(0));
    EXPECT_EQ(chain[kLength - 1]->GetImpl(0), list[kLength + 1]->GetImpl(0));
}

}  // namespace
