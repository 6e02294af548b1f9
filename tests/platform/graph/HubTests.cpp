// A node with many links: every getter lists each link and neighbour once,
// in attachment order, however connectors come and go, and LinksTo answers
// from either end as a scan of the outgoing links would.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "GraphBuilder.h"
#include "QORMdgLinkImpl.h"

namespace {

using Connectors = std::vector<QORIMdgConnector*>;

// A hub whose links are attached one by one, each to or from a leaf; the
// test keeps the plan and says what the hub must list from it.
class Hub : public ::testing::Test {
protected:
    struct Attached {
        QORIMdgLink_var link;
        QORIMdgConnector_var atHub;  // the link's end on the hub
        QORIMdgNode* far;            // the node at the other end, if any
        bool outgoing;
    };

    QORIMdgNode_var NewLeaf() {
        leaves.push_back(QORIMdgNode_var::Adopt(new CountedNode));
        return leaves.back();
    }
    // A link between the hub and far (the hub itself for a loop), attached
    // at the far end first when farFirst.
    void Attach(QORIMdgNode* far, bool outgoing, bool farFirst = false) {
        const auto link = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("l", 1));
        link->Initialize();
        QORIMdgConnector* ends[2] = {nullptr, nullptr};
        link->GetConnector(QORMdgFrom, ends[QORMdgFrom]);
        link->GetConnector(QORMdgTo, ends[QORMdgTo]);
        const int hubEnd = outgoing ? QORMdgFrom : QORMdgTo;
        if (farFirst) {
            EXPECT_EQ(S_OK, far->AddConnector(ends[1 - hubEnd]));
        }
        EXPECT_EQ(S_OK, hub->AddConnector(ends[hubEnd]));
        if (!farFirst) {
            EXPECT_EQ(S_OK, far->AddConnector(ends[1 - hubEnd]));
        }
        plan.push_back(Attached{link, QORIMdgConnector_var(ends[hubEnd]), far, outgoing});
        // A loop's far end sits on the hub too, attached right after.
        if (far == hub.get()) plan.push_back(Attached{link, QORIMdgConnector_var(ends[1 - hubEnd]), far, !outgoing});
        ends[QORMdgFrom]->Release();
        ends[QORMdgTo]->Release();
    }
    void Remove(std::size_t index) {
        EXPECT_EQ(S_OK, hub->RemoveConnector(plan[index].atHub));
        EXPECT_EQ(E_FAIL, hub->RemoveConnector(plan[index].atHub)) << "removed twice";
        // A loop's other end stays, now facing no node.
        for (auto& end : plan) {
            if (end.link.get() == plan[index].link.get()) end.far = nullptr;
        }
        plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(index));
    }

    template <class Interface>
    std::vector<Interface*> Ask(HRESULT (QORIMdgNode::*getter)(QORListValQORBaseUnknown_var&)) {
        QORListValQORBaseUnknown_var list;
        list.Append(QORBaseUnknown_var(hub.get()));  // junk the getter must drop
        EXPECT_EQ(S_OK, (hub.get()->*getter)(list));
        return Items<Interface>(list);
    }
    // What the plan says: the links or far nodes of one side (or both), each
    // once, at its first place in attachment order.
    template <class Item>
    std::vector<Item*> Expected(bool in, bool out, Item* (*pick)(const Attached&)) const {
        std::vector<Item*> items;
        for (const auto& end : plan) {
            if (!(end.outgoing ? out : in)) continue;
            Item* item = pick(end);
            if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
        }
        return items;
    }
    static QORIMdgLink* LinkOf(const Attached& end) { return end.link.get(); }
    static QORIMdgNode* FarOf(const Attached& end) { return end.far; }

    void ExpectListsMatchThePlan() {
        Connectors connectors;
        for (const auto& end : plan) connectors.push_back(end.atHub.get());
        EXPECT_EQ(connectors, Ask<QORIMdgConnector>(&QORIMdgNode::GetConnectors));
        EXPECT_EQ(Expected(true, false, &LinkOf), Ask<QORIMdgLink>(&QORIMdgNode::GetIncomingLinks));
        EXPECT_EQ(Expected(false, true, &LinkOf), Ask<QORIMdgLink>(&QORIMdgNode::GetOutgoingLinks));
        EXPECT_EQ(Expected(true, true, &LinkOf), Ask<QORIMdgLink>(&QORIMdgNode::GetConnectedLinks));
        EXPECT_EQ(Expected(true, false, &FarOf), Ask<QORIMdgNode>(&QORIMdgNode::GetIncomingNodes));
        EXPECT_EQ(Expected(false, true, &FarOf), Ask<QORIMdgNode>(&QORIMdgNode::GetOutgoingNodes));
        EXPECT_EQ(Expected(true, true, &FarOf), Ask<QORIMdgNode>(&QORIMdgNode::GetConnectedNodes));
    }

    // 300 links, two out for one in, interleaved; every seventh goes to the
    // leaf before it again (a second link to one neighbour), and a loop.
    void AttachMany() {
        for (int i = 0; i < 300; ++i) {
            QORIMdgNode* far = i % 7 == 6 ? leaves.back().get() : NewLeaf().get();
            Attach(far, i % 3 != 0, i % 5 == 0);
            if (i == 150) Attach(hub, true);
        }
    }

    QORVar<CountedNode> hub = QORVar<CountedNode>::Adopt(new CountedNode);
    std::vector<QORIMdgNode_var> leaves;
    std::vector<Attached> plan;
};

TEST_F(Hub, ManyLinksAreEachListedOnceInAttachmentOrder) {
    AttachMany();
    ExpectListsMatchThePlan();
    std::ostringstream dump;
    hub->Dump(dump);
    const auto in = std::count_if(plan.begin(), plan.end(), [](const Attached& e) { return !e.outgoing; });
    EXPECT_NE(std::string::npos, dump.str().find(" in:" + std::to_string(in) +
                                                 " out:" + std::to_string(static_cast<long>(plan.size()) - in)));
}

TEST_F(Hub, RemovedConnectorsLeaveTheOthersInOrderAndNewOnesComeLast) {
    // Index i of the plan as it stands when the step runs.
    const struct {
        const char* name;
        std::vector<std::size_t> (*steps)(std::size_t size);
    } rows[] = {
        {"one from the middle", [](std::size_t size) { return std::vector<std::size_t>{size / 2}; }},
        {"the latest ones",
         [](std::size_t size) {
             std::vector<std::size_t> steps;
             for (std::size_t i = 0; i < 40; ++i) steps.push_back(size - 1 - i);
             return steps;
         }},
        {"the first ones", [](std::size_t) { return std::vector<std::size_t>(200, 0); }},
        {"every other one, well past half",
         [](std::size_t size) {
             std::vector<std::size_t> steps;
             for (std::size_t i = 1; i < size / 2; ++i) steps.push_back(i);
             for (std::size_t i = 0; i < 50; ++i) steps.push_back(i);
             return steps;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plan.clear();
        leaves.clear();
        hub = QORVar<CountedNode>::Adopt(new CountedNode);
        AttachMany();
        for (const std::size_t index : row.steps(plan.size())) {
            ASSERT_LT(index, plan.size());
            Remove(index);
        }
        ExpectListsMatchThePlan();
        Attach(NewLeaf(), false);
        Attach(plan.front().far, true);
        ExpectListsMatchThePlan();
    }
}

TEST_F(Hub, DisconnectLeavesEveryNeighbourWithoutTheHub) {
    AttachMany();
    EXPECT_EQ(S_OK, hub->Disconnect());
    plan.clear();
    ExpectListsMatchThePlan();
    for (const auto& leaf : leaves) {
        QORListValQORBaseUnknown_var list;
        leaf->GetConnectedLinks(list);
        EXPECT_EQ(0, list.Size());
    }
}

TEST_F(Hub, LinksToAnswersFromEitherEnd) {
    // The hub has 300 ends out and 3 in; each leaf one end or two.
    for (int i = 0; i < 300; ++i) Attach(NewLeaf(), true);
    const QORIMdgNode_var source = NewLeaf();
    const QORIMdgNode_var stranger = NewLeaf();
    Attach(source, false);
    Attach(leaves[7], false);  // leaf 7 is linked both ways
    Attach(hub, true);
    auto* target = static_cast<QORMdgNodeAdapter*>(leaves[42].get());
    auto* twoWay = static_cast<QORMdgNodeAdapter*>(leaves[7].get());
    auto* from = static_cast<QORMdgNodeAdapter*>(source.get());
    const auto plain = QORIMdgNode_var::Adopt(new CountedNode);
    const struct {
        const char* name;
        QORMdgNodeAdapter* from;
        QORIMdgNode* to;
        bool linked;
    } rows[] = {
        {"hub to a leaf it links to", hub, target, true},
        {"a leaf to the hub, against the link", target, hub, false},
        {"hub to a node it has no link with", hub, stranger, false},
        {"hub to a node with other incoming links", hub, plain, false},
        {"a leaf to the hub along its link", from, hub, true},
        {"a leaf with another outgoing link, to the hub", static_cast<QORMdgNodeAdapter*>(stranger.get()), hub, false},
        {"a leaf linked both ways, to the hub", twoWay, hub, true},
        {"the hub to the leaf linked both ways", hub, twoWay, true},
        {"the hub to itself, through its loop", hub, hub, true},
        {"a leaf to itself", target, target, false},
        {"to no node", hub, nullptr, false},
    };
    // The plain node has one incoming link, from the stranger.
    const auto other = QORIMdgLink_var::Adopt(new QORMdgLinkImpl("l", 1));
    other->Initialize();
    for (auto [end, node] : {std::pair{QORMdgFrom, stranger.get()}, std::pair{QORMdgTo, plain.get()}}) {
        QORIMdgConnector* connector = nullptr;
        other->GetConnector(end, connector);
        EXPECT_EQ(S_OK, node->AddConnector(connector));
        connector->Release();
    }
    for (const auto& row : rows) EXPECT_EQ(row.linked, row.from->LinksTo(row.to)) << row.name;

    // Gone with the link's end, on either side.
    EXPECT_EQ(S_OK, target->Disconnect());
    EXPECT_FALSE(hub->LinksTo(target));
    QORIMdgConnector* sourceEnd = nullptr;
    QORIMdgLink* link = nullptr;
    plan[300].atHub->GetLink(link);
    link->GetConnector(QORMdgFrom, sourceEnd);
    EXPECT_EQ(S_OK, source->RemoveConnector(sourceEnd));
    EXPECT_FALSE(from->LinksTo(hub));
    sourceEnd->Release();
    link->Release();
}

}  // namespace
