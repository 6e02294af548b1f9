/*
 * Tests how interface pointers reach a graph view model through ties, how the classes are
 * registered, and how the model answers presentation queries about nodes. The tie tests obtain
 * interfaces by constructing interface variables from a model, then compare implementation
 * pointers and the effects of calls with the model's own. The presentation test runs once with a
 * node offering the lum graph interface and once with a plain node, which must get empty answers.
 * Images and ties are reference counted, so the order of releases matters in several tests.
 */
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "QORDictionary.h"
#include "QORIMdgGraphManager.h"
#include "QORPixelImage.h"
#include "QORTie.h"
#include "TIEQORIMdgGraphManagerQORLumGraphViewModelBase.h"

namespace {

TEST(GraphManagerFacet, SameTieWhileItLivesReachingTheModelsOverrides) {
    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    model->script = [](ModelTestModel& m) {
        // Adds the node at update count 1 only, so further updates cannot produce a second "n".
        if (m.updates == 1) m.AddNode(MakeNode(MakeObject("n")).get());
    };
    // The live tie count is global, so the test compares against this starting value instead of an
    // absolute number.
    const int tiesBefore = QORLiveTieCount();
    QORIMdgGraphManager_var first(model);
    QORIMdgGraphManager_var second(model);
    ASSERT_NE(nullptr, first.get());
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(model->GetImpl(0), first->GetImpl(0));
    EXPECT_EQ(tiesBefore + 1, QORLiveTieCount());

    // Switched on just before the call, so the single entry in seenByLayout below comes from
    // GetNodes through the tie and proves that the override ran.
    model->recordLayoutView = true;  // the test model's GetNodes override records
    QORListValQORBaseUnknown_var throughTie;
    EXPECT_EQ(S_OK, first->GetNodes(throughTie));
    EXPECT_EQ((std::vector<std::string>{"n"}), NamesOf(throughTie));
    EXPECT_EQ(1u, model->seenByLayout.size());

    // Starts as null so that the check after the failing calls shows that they left the output
    // pointer alone.
    QORIMdgGroupOfLinks* group = nullptr;
    EXPECT_EQ(E_FAIL, first->AddGroupOfLinks(group));
    EXPECT_EQ(E_FAIL, first->GetGroupsOfLinks(throughTie));
    EXPECT_EQ(E_FAIL, first->LookForGroupOfLinks(nullptr, group, 0));
    EXPECT_EQ(E_FAIL, first->RemoveGroupOfLinks(nullptr));
    EXPECT_EQ(nullptr, group);
    // The tie answers IsAKindOf for the implementation behind it, while its meta object still
    // describes the tie itself.
    EXPECT_TRUE(first->IsAKindOf("QORLumGraphViewModelBase"));
    EXPECT_EQ(QORMetaClass::KindTie, first->GetMetaObject()->GetClassKind());

    // Both variables hold the same tie, so both must let go before the count can return to its
    // starting value.
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(tiesBefore, QORLiveTieCount());
}

// An object that is no model yields null both from the creation function called directly and from
// the interface variable, so callers must check the result.
TEST(GraphManagerFacet, CreationFunctionRefusesObjectsThatAreNoModel) {
    QORBaseUnknown_var object = MakeObject("x");
    EXPECT_EQ(nullptr, CreateTIEQORIMdgGraphManagerQORLumGraphViewModelBase(object, nullptr));
    EXPECT_EQ(nullptr, QORIMdgGraphManager_var(object).get());
}

TEST(ModelInterface, ReachesTheDerivingModelThroughItsTie) {
    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    const ModelAppObject_var pump = MakeObject("pump");
    const ModelNode_var node = MakeNode(pump);
    model->texts["pump"] = {"Pump 12", "Type B"};
    QORILumGraphViewModel_var viewModel(model);
    ASSERT_NE(nullptr, viewModel.get());
    EXPECT_EQ(model->GetImpl(0), viewModel->GetImpl(0));
    QORListValQORUnicodeString lines;
    EXPECT_EQ(S_OK, viewModel->GetNodeTexts(node.get(), lines));
    ASSERT_EQ(2, lines.Size());
    // The list is indexed from 1: with two lines, lines[2] is the last one, "Type B".
    EXPECT_EQ(QORUnicodeString("Type B"), lines[2]);
    EXPECT_EQ(S_OK, viewModel->SetActiveObject(node.get()));
    EXPECT_EQ(S_OK, viewModel->Update());
    EXPECT_EQ(1, viewModel->IsLayoutNeeded());
}

TEST(Registrations, InterfacesAreEnteredUnderTheMetaclassCategory) {
    for (QORMetaClass* meta : {QORILumGraphNode::MetaObject(), QORILumGraphViewModel::MetaObject()}) {
        EXPECT_EQ(QORMetaClass::KindInterface, meta->GetClassKind());
        EXPECT_STREQ("LumenSharedUI", meta->GetFWname());
        EXPECT_EQ(QORBaseUnknown::MetaObject(), meta->GetBase());
        // Looking up the class id under the metaclass category must return the very same meta
        // object, not an equal copy.
        EXPECT_EQ(meta, QORDictionaryFind(meta->GetClassId(), CLSID_QORMetaClass));
    }
    GUID expected;
    // An assertion, since the comparison below means nothing if parsing fails.
    ASSERT_TRUE(QORParseGuid("{1B628A76-B9B4-4F46-B321-D068E009A869}", expected));
    EXPECT_EQ(expected, QORILumGraphViewModel::ClassId());
    EXPECT_STREQ("QORILumGraphViewModel", QORILumGraphViewModel::ClassName());
    QORMetaClass* model = QORLumGraphViewModelBase::MetaObject();
    EXPECT_STREQ("QORLumGraphViewModelBase", model->GetName());
    EXPECT_EQ(QORViewModel::MetaObject(), model->GetBase());
    EXPECT_EQ(QORMetaClass::KindImplementation, model->GetClassKind());
    // The base model cannot be created by itself; a deriving class has to supply the instance.
    EXPECT_EQ(nullptr, QORLumGraphViewModelBase::CreateItself());
}

struct PresentationCase {
    const char* name;
    bool lumNode;  // a QORILumGraphNode, or a plain graph-library node
};

class Presentation : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(Presentation, NodesAnswerForThemselvesAndOthersGetNeutralAnswers) {
    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    // The test keeps this first reference until the end. Storing the raw pointer in the node adds
    // none, which the count checked below relies on.
    QORPixelImage* image = new QORPixelImage(4, 3);
    QORIMdgNode_var node;
    if (GetParam().lumNode) {
        const ModelNode_var lum = MakeNode(MakeObject("n"));
        lum->icon = "I_Pump";
        lum->mask = "I_Alarm";
        lum->maskX = 5;
        lum->maskY = -2;
        lum->image = image;
        node = lum.get();
    } else {
        node = QORIMdgNode_var::Adopt(new ModelPlainNode(MakeObject("n")));
    }
    // Values that neither case returns, so the zeros checked for a plain node show that the call
    // wrote both outputs.
    int x = 99, y = 99;
    const QORUnicodeString mask = model->GetNodeIconMask(node, x, y);
    QORPixelImage* given = model->GetNodeImage(node);
    if (GetParam().lumNode) {
        EXPECT_EQ(QORUnicodeString("I_Pump"), model->GetNodeIcon(node));
        EXPECT_EQ(QORUnicodeString("I_Alarm"), mask);
        EXPECT_EQ(5, x);
        EXPECT_EQ(-2, y);
        EXPECT_EQ(image, given);
        // One reference is the test's own and one was added by GetNodeImage for its caller.
        // Releasing the returned pointer brings the count from 2 back to 1.
        EXPECT_EQ(2u, image->GetRefCount());  // the caller's reference
        given->Release();
    } else {
        EXPECT_TRUE(model->GetNodeIcon(node).IsEmpty());
        EXPECT_TRUE(mask.IsEmpty());
        EXPECT_EQ(0, x);
        EXPECT_EQ(0, y);
        EXPECT_EQ(nullptr, given);
    }
    EXPECT_EQ(nullptr, model->GetNodeImage(QORIMdgNode_var()));
    // The node goes first because it still points to the image; the release after it gives up the
    // test's own reference.
    node = nullptr;
    image->Release();
}

// The generator names each run after its case, giving test names that end in graph_node and
// plain_node instead of an index.
INSTANTIATE_TEST_SUITE_P(Nodes, Presentation,
                         ::testing::Values(PresentationCase{"graph_node", true}, PresentationCase{"plain_node", false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
