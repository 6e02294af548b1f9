/*
 * Checks how pointer movement and clicks become highlight and selection in a view controller, and
 * how an object's editing interfaces are reached through handles. The first tests call the
 * controller directly; a later one drives a view through a headless host, so that a position is
 * first resolved to an object and then passed on to the controller. The last test follows a path
 * object from the builder that creates it to the editor that reads it. Reference counts are
 * checked along the way, since selections, handles and paths share ownership of the same objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CountingObjects.h"
#include "QORBasicViewController.h"
#include "QORHeadlessHost.h"
#include "QORIBuildPath.h"
#include "QORIEdit.h"
#include "QORPathElement.h"
#include "QORScrollableView.h"

namespace {

// The fixture owns one reference to each object from its new and gives it back in TearDown. The
// counts in the tests build on that 1.
class Selection : public ::testing::Test {
protected:
    void SetUp() override {
        a = new TestSquare;
        b = new TestSquare;
        controller = new QORBasicViewController;
    }
    void TearDown() override {
        controller->Release();
        a->Release();
        b->Release();
    }
    TestSquare* a = nullptr;
    TestSquare* b = nullptr;
    QORBasicViewController* controller = nullptr;
};

// Adding a duplicate or null returns S_FALSE and changes neither the size nor the reference count.
// The count of 2 is the fixture's reference plus the selection's, and ResetSelection gives the
// second one back.
TEST_F(Selection, SelectsByIdentityOnceAndHoldsAReferenceWhileSelected) {
    EXPECT_EQ(S_OK, controller->AddToSelection(a, 0));
    EXPECT_EQ(S_FALSE, controller->AddToSelection(a, 0));
    EXPECT_EQ(S_FALSE, controller->AddToSelection(nullptr, 0));
    EXPECT_EQ(1, controller->GetSelection().Size());
    EXPECT_EQ(2u, a->GetRefCount());
    EXPECT_EQ(1, controller->IsSelected(a));
    EXPECT_EQ(1, controller->IsSelected(QORITestShape_var(a)));  // the same object through an interface
    EXPECT_EQ(0, controller->IsSelected(b));
    EXPECT_EQ(0, controller->IsSelected(nullptr));

    controller->ResetSelection(0);
    EXPECT_EQ(0, controller->IsSelected(a));
    EXPECT_EQ(1u, a->GetRefCount());
}

TEST_F(Selection, HighlightIsOneObjectOrNone) {
    controller->SetHighlighted(a);
    EXPECT_EQ(1, controller->IsHighlighted(a));
    EXPECT_EQ(0, controller->IsHighlighted(b));
    controller->SetHighlighted(nullptr);
    EXPECT_EQ(0, controller->IsHighlighted(a));
    // With nothing highlighted, asking about null still answers 0: no object is not a highlighted
    // object.
    EXPECT_EQ(0, controller->IsHighlighted(nullptr));
}

TEST_F(Selection, TheBaseClickSelectsTheObjectAloneAndAClickOnNothingClearsTheSelection) {
    controller->AddToSelection(a, 0);
    controller->HandleClick(b);
    EXPECT_EQ(0, controller->IsSelected(a));
    EXPECT_EQ(1, controller->IsSelected(b));
    controller->HandleClick(nullptr);
    EXPECT_EQ(0, controller->GetSelection().Size());
}

// Finds `object` in the left half of the window and nothing in the right.
class HalfView : public QORScrollableView {
public:
    HalfView() : QORScrollableView(nullptr, "Half", StyleBothAxes) {}
    // Finding nothing is also a success: the result is S_OK with an empty handle, and the handle
    // is written on each call so no earlier object lingers. With a width of 100, x = 49 finds the
    // object and x = 50 does not.
    HRESULT AnalysePosition(float x, float, QORBaseUnknown_var& found) override {
        found = x < static_cast<float>(GetWidth()) / 2 ? object : QORBaseUnknown_var();
        return S_OK;
    }
    // Stores bare pointers for comparison only, without holding references.
    void UpdateHightlight(QORBaseUnknown* highlighted) override { updates.push_back(highlighted); }
    void OnLeave() override { ++leaves; }

    QORBaseUnknown_var object;
    std::vector<QORBaseUnknown*> updates;
    int leaves = 0;
};

// The window is 100 wide, so 10, 20 and 30 lie over the object while 80 and 90 do not. The steps
// depend on each other: each move starts from the highlight that the previous one left.
TEST_F(Selection, ThePointerHighlightsWhatItIsOverAndAClickSelectsIt) {
    HalfView view;
    view.object = a;
    view.SetController(controller);
    QORHeadlessHost host(view);
    host.SetWindowSize(100, 50);

    host.MovePointer(10.0f, 5.0f);
    host.MovePointer(20.0f, 8.0f);  // still over a: no new highlight
    float x = 0, y = 0;
    view.GetMousePosition(x, y);
    EXPECT_EQ(20.0f, x);
    EXPECT_EQ(8.0f, y);
    EXPECT_EQ(1, controller->IsHighlighted(a));

    host.Click(30.0f, 1.0f);
    EXPECT_EQ(1, controller->IsSelected(a));
    host.MovePointer(80.0f, 1.0f);
    EXPECT_EQ(0, controller->IsHighlighted(a));
    host.Click(90.0f, 1.0f);
    EXPECT_EQ(0, controller->IsSelected(a));

    host.MovePointer(10.0f, 1.0f);
    host.LeavePointer();
    // The four updates come from entering at 10, moving off to 80, coming back to 10 and leaving
    // the window. The move to 20 and both clicks add none, as the highlight did not change there.
    EXPECT_EQ((std::vector<QORBaseUnknown*>{a, nullptr, a, nullptr}), view.updates);
    EXPECT_EQ(1, view.leaves);
    EXPECT_EQ(0, controller->IsHighlighted(a));
    // The controller is detached while the fixture still holds it, before the view goes out of
    // scope.
    view.SetController(nullptr);
}

// An object that opens an editor and knows its path below a root.
class EditableSquare : public TestSquare, public QORIEdit, public QORIBuildPath {
public:
    explicit EditableSquare(QORBaseUnknown* root) : _Root(root) {}
    // Keeps the leaf and the length for the test to inspect. A null path is accepted and clears
    // both.
    HRESULT Activate(QORPathElement* path) override {
        activatedWith = path ? path->GetLeaf() : QORBaseUnknown_var();
        activatedPathSize = path ? path->Size() : 0;
        return S_OK;
    }
    // The caller receives the new path with one reference and must release it. The root is
    // appended first and this object last, which makes this object the leaf.
    HRESULT BuildPath(QORPathElement*, QORPathElement*& path) override {
        path = new QORPathElement;
        path->Append(_Root);
        path->Append(this);
        return S_OK;
    }
    QORBaseUnknown_var activatedWith;
    int activatedPathSize = 0;

private:
    QORBaseUnknown_var _Root;
};

TEST_F(Selection, EditingInterfacesAreReachedByHandleAndThePathCarriesOneReference) {
    auto* editable = new EditableSquare(a);
    QORBaseUnknown_var object(static_cast<TestSquare*>(editable));
    QORIEdit_var edit(object);
    QORIBuildPath_var builder(object);
    ASSERT_NE(nullptr, edit.get());
    ASSERT_NE(nullptr, builder.get());
    // A handle for an interface that the object lacks comes out null, so callers test the handle
    // before using it.
    EXPECT_EQ(nullptr, QORIEdit_var(static_cast<QORBaseUnknown*>(b)).get());

    QORPathElement* path = nullptr;
    ASSERT_EQ(S_OK, builder->BuildPath(nullptr, path));
    ASSERT_NE(nullptr, path);
    EXPECT_EQ(1u, path->GetRefCount());
    // Position 1 is the root, the first of the two objects appended.
    EXPECT_TRUE(a->IsEqual(path->GetObject(1)));
    edit->Activate(path);
    path->Release();
    EXPECT_EQ(2, editable->activatedPathSize);
    EXPECT_TRUE(editable->IsEqual(editable->activatedWith));

    editable->activatedWith = nullptr;  // the object held itself
    // The remaining handles are emptied before the creator's own reference is released, so that no
    // handle is left pointing at the object.
    edit = nullptr;
    builder = nullptr;
    object = nullptr;
    editable->Release();
}

}  // namespace
