/*
 * Checks how node classes hand out QORILumGraphNode: one class offers it through a tie, its
 * subclass relies on that tie, a third inherits the interface itself, and the bare adapter answers
 * null. The tests adopt a new object, build a QORILumGraphNode_var from its pointer, and compare
 * what calls through that facet return with the object behind it. The metaclass tests need no node
 * for most checks and read names, kinds, bases and ids from the static class data.
 */
#include <gtest/gtest.h>

#include "QORDictionary.h"
#include "QORLumGraphNodeAdapter.h"
#include "TIEQORILumGraphNode.h"

using Direction = QORILumGraphNode::GraphDirection;

// Test classes live outside the anonymous namespace: their metaclass statics
// are defined through the runtime's macros, whether a test calls them or not.

// Offers QORILumGraphNode through the tie, and overrides the adapter's two
// defaults so a test can tell that the interface reaches them.
class TiedNode : public QORLumGraphNodeAdapter {
    QOR_DECLARE_CLASS(TiedNode)
public:
    // GetIcon and GetIconMask carry no override, as this class does not derive from
    // QORILumGraphNode; calls on the interface get here through the tie declared further down.
    QORUnicodeString GetIcon() { return "I_TiedNode"; }
    QORUnicodeString GetIconMask(int& x, int& y) {
        x = 3;
        y = 4;
        return "I_TiedMask";
    }
    // The count is what proves the call arrived: the adapter's own GetImage also answers null, so
    // the result alone could not tell the two apart.
    QORPixelImage* GetImage() override {
        ++imageRequests;
        return nullptr;
    }
    // The adapter would answer 1 (no links, default count).
    unsigned char IsExpanded(Direction direction) override { return direction == QORILumGraphNode::Incoming ? 0 : 1; }

    int imageRequests = 0;
};

// A subclass that keeps the tie of its base and overrides once more.
class TiedLeaf : public TiedNode {
    QOR_DECLARE_CLASS(TiedLeaf)
public:
    // Differs from TiedNode for Incoming only, where the base answers 0, so that is the direction
    // to ask for.
    unsigned char IsExpanded(Direction) override { return 1; }
};

// Inherits the interface instead: it must forward the adapter's two defaults.
class InheritingNode : public QORLumGraphNodeAdapter, public QORILumGraphNode {
    QOR_DECLARE_CLASS(InheritingNode)
public:
    QORUnicodeString GetIcon() override { return "I_Inheriting"; }
    QORUnicodeString GetIconMask(int&, int&) override { return ""; }
    // The qualified call picks the adapter's version; an unqualified GetImage() would call itself
    // without end. IsExpanded below needs the same.
    QORPixelImage* GetImage() override { return QORLumGraphNodeAdapter::GetImage(); }
    unsigned char IsExpanded(Direction direction) override { return QORLumGraphNodeAdapter::IsExpanded(direction); }
};

// Of the three classes only TiedNode gets a tie line: TiedLeaf lives on its base's tie, and
// InheritingNode has the interface as a C++ base.
QOR_IMPLEMENT_CLASS(TiedNode, QORLumGraphNodeAdapter, "LumGraphNodeTests")
QOR_IMPLEMENT_CLASS(TiedLeaf, TiedNode, "LumGraphNodeTests")
QOR_IMPLEMENT_CLASS(InheritingNode, QORLumGraphNodeAdapter, "LumGraphNodeTests")
QOR_TIE_INTERFACE(QORILumGraphNode, TiedNode);

namespace {

TEST(LumGraphNodeInterface, IsReachedThroughTheTieAndItsOperationsReachTheOverrides) {
    const auto node = QORVar<TiedNode>::Adopt(new TiedNode);
    const QORILumGraphNode_var facet(node.get());
    ASSERT_NE(nullptr, facet.get());
    EXPECT_EQ(node.get(), facet->GetImpl(0)) << "one identity through the tie";
    EXPECT_EQ(QORUnicodeString("I_TiedNode"), facet->GetIcon());
    // Starting from 0 shows that the 3 and 4 below were written by the call, and in the right
    // order.
    int x = 0;
    int y = 0;
    EXPECT_EQ(QORUnicodeString("I_TiedMask"), facet->GetIconMask(x, y));
    EXPECT_EQ(3, x);
    EXPECT_EQ(4, y);
    EXPECT_EQ(nullptr, facet->GetImage());
    EXPECT_EQ(1, node->imageRequests);
    EXPECT_EQ(0, facet->IsExpanded(QORILumGraphNode::Incoming));
    EXPECT_EQ(1, facet->IsExpanded(QORILumGraphNode::Outgoing));
    // The graph-library interface is still answered through the tie.
    const QORIMdgNode_var asNode(facet.get());
    EXPECT_EQ(static_cast<QORIMdgNode*>(node.get()), asNode.get());
}

TEST(LumGraphNodeInterface, SubclassesOfATiedClassOfferItWithTheirOwnOverrides) {
    const auto leaf = QORVar<TiedLeaf>::Adopt(new TiedLeaf);
    const QORILumGraphNode_var facet(leaf.get());
    ASSERT_NE(nullptr, facet.get());
    EXPECT_EQ(1, facet->IsExpanded(QORILumGraphNode::Incoming));
}

TEST(LumGraphNodeInterface, AdapterItselfDoesNotOfferIt) {
    const auto adapter = QORVar<QORLumGraphNodeAdapter>::Adopt(new QORLumGraphNodeAdapter);
    EXPECT_EQ(nullptr, QORILumGraphNode_var(adapter.get()).get());
    // The adapter does answer for QORIMdgNode, so the null above is specific to QORILumGraphNode
    // and not a query that fails for everything.
    EXPECT_NE(nullptr, QORIMdgNode_var(adapter.get()).get());
}

TEST(LumGraphNodeInterface, AClassInheritingItKeepsOneCountAndTheAdaptersDefaults) {
    const auto node = QORVar<InheritingNode>::Adopt(new InheritingNode);
    // The cast makes the query start from the adapter side, so it has to find the interface on the
    // object's other base.
    const QORILumGraphNode_var facet(static_cast<QORLumGraphNodeAdapter*>(node.get()));
    ASSERT_EQ(static_cast<QORILumGraphNode*>(node.get()), facet.get());
    // Adopt takes over the reference from new and the facet adds one: 1 + 1 = 2, counted in one
    // place for both bases.
    EXPECT_EQ(2u, node->GetRefCount());
    EXPECT_EQ(1, facet->IsExpanded(QORILumGraphNode::Outgoing));
    EXPECT_EQ(nullptr, facet->GetImage());
}

TEST(LumGraphNodeInterface, MetaclassIsEnteredInTheDictionary) {
    QORMetaClass* meta = QORILumGraphNode::MetaObject();
    ASSERT_NE(nullptr, meta);
    EXPECT_EQ(meta, QORILumGraphNode::MetaObject()) << "built once";
    EXPECT_EQ(QORMetaClass::KindInterface, meta->GetClassKind());
    // Pins the number as well as the name, so renumbering the enum would fail here.
    EXPECT_EQ(8, meta->GetClassKind());
    EXPECT_STREQ("QORILumGraphNode", meta->GetName());
    EXPECT_STREQ("QORILumGraphNode", QORILumGraphNode::ClassName());
    EXPECT_EQ(QORBaseUnknown::MetaObject(), meta->GetBase());
    EXPECT_EQ(nullptr, meta->GetSecondBase());
    EXPECT_STREQ("LumenSharedUI", meta->GetFWname());
    GUID expected;
    ASSERT_TRUE(QORParseGuid("{93C07512-4741-4E25-B668-5203FA1CE1B6}", expected));
    EXPECT_EQ(expected, IID_QORILumGraphNode);
    EXPECT_EQ(expected, QORILumGraphNode::ClassId());
    EXPECT_EQ(meta, QORDictionaryFind(IID_QORILumGraphNode, CLSID_QORMetaClass));
}

TEST(LumGraphNodeInterface, DirectionHasAFixedThirtyTwoBitType) {
    static_assert(std::is_same_v<std::underlying_type_t<Direction>, std::int32_t>);
    EXPECT_EQ(0, QORILumGraphNode::Incoming);
    EXPECT_EQ(1, QORILumGraphNode::Outgoing);
}

TEST(LumGraphNodeAdapterClass, IsAnImplementationClassOfTheViewerFramework) {
    QORMetaClass* meta = QORLumGraphNodeAdapter::MetaObject();
    EXPECT_EQ(QORMetaClass::KindImplementation, meta->GetClassKind());
    EXPECT_STREQ("QORLumGraphNodeAdapter", meta->GetName());
    EXPECT_STREQ("QORNull", meta->GetLateType());
    EXPECT_STREQ("LumenSharedUI", meta->GetFWname());
    EXPECT_EQ(QORMdgNodeAdapter::MetaObject(), meta->GetBase());
    // CreateItself answers null for this class, although plain new makes one on the next line.
    EXPECT_EQ(nullptr, QORLumGraphNodeAdapter::CreateItself());
    const auto adapter = QORVar<QORLumGraphNodeAdapter>::Adopt(new QORLumGraphNodeAdapter);
    EXPECT_STREQ("QORLumGraphNodeAdapter", adapter->IsA());
    EXPECT_TRUE(adapter->IsAKindOf("QORMdgNodeAdapter"));
    EXPECT_TRUE(adapter->IsAKindOf("QORIMdgNode"));
}

}  // namespace
