/*
 * Tests reference-counted objects, the handles that hold them, and the ties through which an
 * object offers an interface that its class does not itself implement. Most tests follow the
 * reference count and the number of live objects step by step, so their statements depend on their
 * order. The rest look up class descriptions by name or identifier and parse GUIDs.
 */
#include <gtest/gtest.h>

#include "CountingObjects.h"
#include "QORDictionary.h"
#include "QORTie.h"

namespace {

// The life counters run on from test to test, so SetUp takes a snapshot and Alive() reports the
// difference: objects made by this test and not yet destroyed.
class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override { before = TestLifeCounts(); }
    int Alive() const { return TestLifeCounts().alive() - before.alive(); }
    LifeCounts before;
};

// An object that reaches itself through a handle while it is being destroyed.
class SelfReferencing : public TestSquare {
public:
    // The count has already reached zero here. The handle raises it and lets it fall again, and
    // that second fall must not start another destruction.
    ~SelfReferencing() override {
        QORBaseUnknown_var self(this);  // AddRef and Release inside the destructor
    }
};

TEST_F(ObjectModel, LastReleaseDestroysExactlyOnce) {
    // A new object starts with one reference, which belongs to its creator and has to be given up
    // with Release or passed on with Adopt.
    auto* square = new TestSquare;
    EXPECT_EQ(1u, square->GetRefCount());
    EXPECT_EQ(2u, square->AddRef());
    EXPECT_EQ(1u, square->Release());
    EXPECT_EQ(1, Alive());
    // The pointer is dangling after this call, so the destruction is checked through the live
    // count.
    EXPECT_EQ(0u, square->Release());
    EXPECT_EQ(0, Alive());
}

TEST_F(ObjectModel, DestructorMayTakeAndDropReferencesToItself) {
    (new SelfReferencing)->Release();
    EXPECT_EQ(0, Alive());
}

TEST_F(ObjectModel, DestroyingAnObjectThatOthersStillReferenceIsFatal) {
    // The statement runs in a child process, so its abort does not end the test run. The object
    // leaves its scope with 2 references, its own and the added one, and the message must contain
    // the quoted text.
    EXPECT_DEATH(
        {
            TestSquare onStack;
            onStack.AddRef();
        },
        "references to it remain");
}

TEST_F(ObjectModel, HandlesCountReferencesThroughCopyMoveAndAssignment) {
    auto* square = new TestSquare;
    {
        // Building a handle from a plain pointer adds a reference (1 to 2), whereas Adopt takes
        // over the existing one. A copy adds another (3), and a move hands its reference on,
        // leaving the count at 3 and the source null.
        QORBaseUnknown_var a(square);
        EXPECT_EQ(2u, square->GetRefCount());
        QORBaseUnknown_var b = a;
        EXPECT_EQ(3u, square->GetRefCount());
        QORBaseUnknown_var c = std::move(b);
        EXPECT_EQ(3u, square->GetRefCount());
        EXPECT_EQ(nullptr, b.get());
        a = a;  // self-assignment keeps the one reference of a
        EXPECT_EQ(3u, square->GetRefCount());
        c = nullptr;
        EXPECT_EQ(2u, square->GetRefCount());
    }
    EXPECT_EQ(1u, square->GetRefCount());
    square->Release();
    EXPECT_EQ(0, Alive());
}

TEST_F(ObjectModel, AssigningTheOnlyHandleToItsOwnObjectKeepsItAlive) {
    QORBaseUnknown_var only = QORBaseUnknown_var::Adopt(new TestSquare);
    // The new reference must be taken before the old one is dropped. In the other order the count
    // would go from 1 to 0 and destroy the object being assigned.
    only = only.get();
    EXPECT_EQ(1, Alive());
    EXPECT_EQ(1u, only->GetRefCount());
}

TEST_F(ObjectModel, TypedHandleIsNullWhenTheInterfaceIsNotOffered) {
    QORBaseUnknown_var square = QORBaseUnknown_var::Adopt(new TestSquare);
    // A typed handle built from another handle asks the object for its interface. Without an
    // answer it stays null and adds no reference, which accounts for the count of 2 below.
    QORITestShape_var shape(square);
    QORITestColour_var colour(square);
    ASSERT_NE(nullptr, shape.get());
    EXPECT_EQ(4, shape->Corners());
    EXPECT_EQ(nullptr, colour.get());
    EXPECT_EQ(2u, square->GetRefCount());  // only the shape handle added one
}

TEST_F(ObjectModel, HandleOfAnImplementationClassIsNullForObjectsOfOtherClasses) {
    QORBaseUnknown_var painted = QORBaseUnknown_var::Adopt(new TestPainted);
    QORBaseUnknown_var square = QORBaseUnknown_var::Adopt(new TestSquare);
    EXPECT_NE(nullptr, QORVar<TestPainted>(painted).get());
    EXPECT_NE(nullptr, QORVar<TestSquare>(painted).get());  // a base class of the object
    EXPECT_EQ(nullptr, QORVar<TestPainted>(square).get());
}

TEST_F(ObjectModel, ReachingThroughANullHandleThrowsTheRuntimeError) {
    QORITestShape_var none;
    EXPECT_THROW(none->Corners(), QORNullHandleError);
}

TEST_F(ObjectModel, IdentityIsTheSameWhicheverInterfaceReachesTheObject) {
    QORBaseUnknown_var painted = QORBaseUnknown_var::Adopt(new TestPainted);
    QORITestShape_var shape(painted);
    QORITestColour_var colour(painted);  // through the tie
    ASSERT_NE(nullptr, colour.get());
    // GetImpl(0) leads to the object itself even when asked of a tie. The tie has an address of
    // its own, so comparing interface pointers does not tell whether two handles reach the same
    // object; IsEqual does.
    QORBaseUnknown* identity = painted->GetImpl(0);
    EXPECT_EQ(identity, shape->GetImpl(0));
    EXPECT_EQ(identity, colour->GetImpl(0));
    EXPECT_TRUE(colour->IsEqual(shape));
    EXPECT_NE(static_cast<void*>(colour.get()), static_cast<void*>(identity));
    QORBaseUnknown_var other = QORBaseUnknown_var::Adopt(new TestSquare);
    EXPECT_FALSE(colour->IsEqual(other));
    EXPECT_FALSE(shape->IsEqual(nullptr));
}

TEST_F(ObjectModel, TieForwardsToTheImplementationAndAnswersItsOtherInterfaces) {
    QORBaseUnknown_var painted = QORBaseUnknown_var::Adopt(new TestPainted);
    QORITestColour_var colour(painted);
    ASSERT_NE(nullptr, colour.get());
    EXPECT_EQ(120, colour->Hue());
    QORITestShape_var backToShape(colour);  // asked of the tie, answered by the object
    ASSERT_NE(nullptr, backToShape.get());
    EXPECT_EQ(painted->GetImpl(0), backToShape->GetImpl(0));
    // Through the tie, both the object's class and the interface are recognised as kinds, while
    // the meta object is the tie's own.
    EXPECT_TRUE(colour->IsAKindOf("TestPainted"));
    EXPECT_TRUE(colour->IsAKindOf("QORITestColour"));
    EXPECT_EQ(QORMetaClass::KindTie, colour->GetMetaObject()->GetClassKind());
}

TEST_F(ObjectModel, TieIsReusedWhileItLivesAndGoneAfterItsLastRelease) {
    const int tiesBefore = QORLiveTieCount();
    QORBaseUnknown_var painted = QORBaseUnknown_var::Adopt(new TestPainted);
    QORITestColour_var first(painted);
    QORITestColour_var second(painted);
    // The second request finds the living tie instead of making another, so the tie count rises by
    // 1 for two handles.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(tiesBefore + 1, QORLiveTieCount());
    EXPECT_EQ(2, Alive());  // the object and its tie
    first = nullptr;
    // Only this release removes the tie, as the first one left it in use by the second handle. The
    // object lives on through painted.
    second = nullptr;
    EXPECT_EQ(1, Alive());
    EXPECT_EQ(tiesBefore, QORLiveTieCount());
    QORITestColour_var third(painted);  // a fresh tie
    EXPECT_EQ(2, Alive());
}

TEST_F(ObjectModel, TieKeepsItsObjectAliveUntilTheTieGoes) {
    QORITestColour_var colour;
    {
        QORBaseUnknown_var painted = QORBaseUnknown_var::Adopt(new TestPainted);
        // The assignment asks for the interface and creates the tie. When painted goes at the end
        // of the block, the tie's reference is all that holds the object, so two are still alive;
        // dropping colour then takes both down.
        colour = painted;
    }
    EXPECT_EQ(2, Alive());
    EXPECT_EQ(120, colour->Hue());
    colour = nullptr;
    EXPECT_EQ(0, Alive());
}

TEST_F(ObjectModel, DerivedClassInheritsItsBaseClassTies) {
    // Derived declares nothing about interfaces, so the tie has to be found through its base
    // class.
    class Derived : public TestPainted {};
    QORBaseUnknown_var derived = QORBaseUnknown_var::Adopt(new Derived);
    QORITestColour_var colour(derived);
    ASSERT_NE(nullptr, colour.get());
    EXPECT_EQ(120, colour->Hue());
}

TEST_F(ObjectModel, CopiedObjectStartsWithItsOwnSingleReference) {
    TestSquare original;
    original.AddRef();
    // The count belongs to the object and not to its value: the original stands at 2, yet the copy
    // starts at 1, and assignment changes neither count.
    TestSquare copy(original);
    EXPECT_EQ(1u, copy.GetRefCount());
    copy = original;
    EXPECT_EQ(1u, copy.GetRefCount());
    EXPECT_EQ(2u, original.GetRefCount());
    // Brings the count back to 1 before the object leaves its scope, since destroying it with a
    // further reference is fatal.
    original.Release();
}

TEST(RuntimeClass, ImplementationClassesAreLookedUpByNameWithTheirBases) {
    QORMetaClass* meta = TestPainted::MetaObject();
    EXPECT_STREQ("TestPainted", TestPainted::ClassName());
    EXPECT_EQ(QORMetaClass::KindImplementation, meta->GetClassKind());
    EXPECT_STREQ("QORNull", meta->GetLateType());
    EXPECT_STREQ("TestFramework", meta->GetFWname());
    EXPECT_EQ(TestSquare::MetaObject(), meta->GetBase());
    // The lookup by name must give the very same meta object, not an equal one.
    EXPECT_EQ(meta, fct_RetrieveMetaObject("TestPainted", 1, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(nullptr, TestPainted::CreateItself());
    TestPainted painted;
    EXPECT_STREQ("TestPainted", painted.IsA());
    EXPECT_TRUE(painted.IsAKindOf("TestSquare"));
    EXPECT_TRUE(painted.IsAKindOf("QORBaseUnknown"));
    // The class offers this interface through a tie, and IsAKindOf asked of the object itself
    // follows base classes without counting it.
    EXPECT_FALSE(painted.IsAKindOf("QORITestColour"));
    EXPECT_FALSE(painted.IsAKindOf(nullptr));
    EXPECT_NE(TestSquare::ClassId(), TestPainted::ClassId());
}

TEST(RuntimeClass, InterfacesAreEnteredInTheDictionaryUnderTheirIdentifier) {
    QORMetaClass* meta = QORITestShape::MetaObject();
    EXPECT_EQ(QORMetaClass::KindInterface, meta->GetClassKind());
    EXPECT_EQ(QORBaseUnknown::MetaObject(), meta->GetBase());
    EXPECT_EQ(nullptr, meta->GetSecondBase());
    // An entry is found by a pair of identifiers. The same interface paired with an identifier it
    // was not entered under gives null.
    EXPECT_EQ(meta, QORDictionaryFind(QORITestShape::ClassId(), CLSID_QORMetaClass));
    EXPECT_EQ(nullptr, QORDictionaryFind(QORITestShape::ClassId(), QORITestColour::ClassId()));
}

TEST(Guid, ParsesAndPrintsTheBracedForm) {
    GUID g;
    ASSERT_TRUE(QORParseGuid("{1b628a76-B9B4-4F46-B321-D068E009A869}", g));
    // Lower-case digits are accepted and printing gives upper case. The last two bytes, 0xA8 and
    // 0x69, join to 0xA869, which checks their order.
    EXPECT_EQ(0x1B628A76u, g.Data1);
    EXPECT_EQ(0xA869, (g.Data4[6] << 8) | g.Data4[7]);
    EXPECT_EQ("{1B628A76-B9B4-4F46-B321-D068E009A869}", QORGuidToString(g));
    GUID untouched = g;
    // Among the faults are a last group of 11 digits instead of 12, a missing closing brace, a
    // missing hyphen and the letter G, which is no hex digit.
    for (const char* bad : {"", "{}", "1B628A76-B9B4-4F46-B321-D068E009A86", "{1B628A76-B9B4-4F46-B321-D068E009A869",
                            "1B628A76-B9B4-4F46-B321D068E009A869", "1B628A76-B9B4-4F46-B321-D068E009A86G"}) {
        EXPECT_FALSE(QORParseGuid(bad, untouched)) << bad;
        // A failed parse must leave its output as it was, even when the text goes wrong only at
        // its last character.
        EXPECT_EQ(g, untouched) << bad;
    }
}

}  // namespace
