/*
 * Exercises the runtime's list, hash table and Unicode string through their public calls. List
 * positions start at 1 while the hash table's start at 0, and the tests check what happens just
 * outside both ranges. Lists of object handles are checked through the reference counts of the
 * objects they hold. The string operations are driven by tables of cases, with multibyte text
 * among them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CountingObjects.h"
#include "QORListVal.h"
#include "QORSysSimpleHashTable.h"
#include "QORUnicodeString.h"

namespace {

// Orders handles by the address of the object they hold. The addresses are compared as integers
// because < on unrelated pointers has no specified result, and the answer is -1, 0 or 1 because a
// difference of addresses may not fit an int.
int CompareByAddress(QORBaseUnknown_var* a, QORBaseUnknown_var* b) {
    const auto x = reinterpret_cast<std::uintptr_t>(a->get());
    const auto y = reinterpret_cast<std::uintptr_t>(b->get());
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareStrings(QORUnicodeString* a, QORUnicodeString* b) { return a->Utf8().compare(b->Utf8()); }

TEST(List, PositionsRunFromOneToSize) {
    QORListValQORUnicodeString list;
    list.Append("a");
    list.Append("b");
    EXPECT_EQ(2, list.Size());
    EXPECT_EQ(QORUnicodeString("a"), list[1]);
    EXPECT_EQ(QORUnicodeString("b"), list[2]);
    EXPECT_THROW(list[0], QORIndexError);
    EXPECT_THROW(list[3], QORIndexError);
    // After clearing, position 1 is out of range too, so the valid range follows the current size.
    list.RemoveAll(0);
    EXPECT_EQ(0, list.Size());
    EXPECT_THROW(list[1], QORIndexError);
}

TEST(List, CopiesHoldTheirOwnReferencesAndRemoveAllDropsThem) {
    const int aliveBefore = TestLifeCounts().alive();
    QORListValQORBaseUnknown_var list;
    list.Append(QORBaseUnknown_var::Adopt(new TestSquare));
    // A plain pointer adds no reference, so the counts below are those of the list entries alone.
    QORBaseUnknown* object = list[1];
    {
        // The count goes from 1 to 2 with the copied list and to 3 when the copy appends the
        // original's entry. Leaving the block drops both of the copy's references, which brings it
        // back to 1.
        QORListValQORBaseUnknown_var copy = list;
        EXPECT_EQ(2u, object->GetRefCount());
        copy.Append(list);
        EXPECT_EQ(3u, object->GetRefCount());
    }
    EXPECT_EQ(1u, object->GetRefCount());
    list.Append(list);  // appending to itself doubles it
    EXPECT_EQ(2, list.Size());
    EXPECT_EQ(2u, object->GetRefCount());
    list.RemoveAll(1);
    // The object is gone by now and the plain pointer dangles, so the check uses the live count
    // instead of asking the object.
    EXPECT_EQ(aliveBefore, TestLifeCounts().alive());
}

TEST(List, QuickSortOrdersByTheCompareAndKeepsEqualEntriesInOrder) {
    QORListValQORUnicodeString words;
    for (const char* w : {"pear", "apple", "fig", "apple", "date"}) words.Append(w);
    words.QuickSort(&CompareStrings);
    std::vector<std::string> sorted;
    for (const auto& w : words) sorted.push_back(w.Utf8());
    EXPECT_EQ((std::vector<std::string>{"apple", "apple", "date", "fig", "pear"}), sorted);

    QORListValQORBaseUnknown_var objects;
    for (int i = 0; i < 20; ++i) objects.Append(QORBaseUnknown_var::Adopt(new TestSquare));
    objects.QuickSort(&CompareByAddress);
    // The 20 objects are alive together and so have distinct addresses, which is why the order
    // must be strict. The loop stops at Size() - 1 because it reads position i + 1.
    for (int i = 1; i < objects.Size(); ++i) EXPECT_LT(CompareByAddress(&objects[i], &objects[i + 1]), 0);
    EXPECT_EQ(1u, objects[1]->GetRefCount());  // sorting moves handles, it does not copy them
}

// Keys that collide on purpose: the hash looks at the value's tens only.
unsigned int TensHash(int* p) { return static_cast<unsigned int>(*p / 10); }
int SameValue(int* a, int* b) { return *a == *b ? 1 : 0; }

TEST(HashTable, InsertAddsOnlyWhatIsNotThereAndLocateFindsByEquality) {
    // 11 and 12 both hash to 1 and 21 hashes to 2. The second 11 is a separate element, so it is
    // equal to the first by value but not by address.
    std::vector<int> values = {11, 12, 21, 11};
    QORSysSimpleHashTable table(0, &TensHash, &SameValue);
    EXPECT_EQ(1, table.Insert(&values[0]));
    EXPECT_EQ(1, table.Insert(&values[1]));  // same bucket, different value
    EXPECT_EQ(1, table.Insert(&values[2]));
    EXPECT_NE(1, table.Insert(&values[3]));  // equal to the first entry
    EXPECT_EQ(3, table.Size());
    // Locate gives back the stored entry, not the pointer asked with: the probe is the second 11,
    // the answer the first.
    EXPECT_EQ(&values[0], table.Locate(&values[3]));
    // 13 hashes to 1 like 11 and 12, so finding nothing depends on the equality function and not
    // on an empty bucket.
    int missing = 13;
    EXPECT_EQ(nullptr, table.Locate(&missing));
    // Get counts from 0 in order of insertion. With three entries, 3 is the first index past the
    // end, and both it and -1 give null.
    EXPECT_EQ(&values[1], table.Get(1));
    EXPECT_EQ(nullptr, table.Get(3));
    EXPECT_EQ(nullptr, table.Get(-1));
}

TEST(HashTable, GrowsFromAnEstimateOfZeroAndKeepsEveryEntry) {
    // All the values are 0, yet they count as different entries because the plain hash and compare
    // look at the pointer and not at what it points to. The vector keeps its size from here on, so
    // the addresses stored in the table stay valid.
    std::vector<int> values(10000);
    QORSysSimpleHashTable table(0, &QORSimpleHashIt, &QORSimpleHashCompare);
    for (auto& v : values) ASSERT_EQ(1, table.Insert(&v));
    for (auto& v : values) ASSERT_NE(1, table.Insert(&v));
    EXPECT_EQ(10000, table.Size());
    for (auto& v : values) ASSERT_EQ(&v, table.Locate(&v));
    // The order of insertion has to survive each growth of the table.
    for (int i = 0; i < table.Size(); ++i) ASSERT_EQ(&values[static_cast<std::size_t>(i)], table.Get(i));
}

TEST(HashTable, PlainPointerHashDropsAlignmentBits) {
    // The alignment makes block to block + 7 differ in the lowest three address bits alone, so
    // they share a hash, while block + 8 starts the next unit. The compare still tells block from
    // block + 1.
    alignas(8) char block[16];
    EXPECT_EQ(QORSimpleHashIt(block), QORSimpleHashIt(block + 7) - 0u);
    EXPECT_NE(QORSimpleHashIt(block), QORSimpleHashIt(block + 8));
    EXPECT_EQ(1, QORSimpleHashCompare(block, block));
    EXPECT_EQ(0, QORSimpleHashCompare(block, block + 1));
}

// One row of the table below; replacements is the count the call must return, and name becomes
// part of the test's name, so it may hold only letters, digits and underscores.
struct ReplaceCase {
    const char* name;
    const char* text;
    const char* what;
    const char* with;
    const char* expected;
    int replacements;
};

class ReplaceSubString : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceSubString, ReplacesEveryOccurrenceLeftToRight) {
    const ReplaceCase& c = GetParam();
    QORUnicodeString text(c.text);
    EXPECT_EQ(c.replacements, text.ReplaceSubString(c.what, c.with));
    EXPECT_EQ(QORUnicodeString(c.expected), text);
}

// Matching resumes after the text just replaced and never rereads the replacement: "aa" with a ->
// aa gives "aaaa" in 2 steps instead of growing for ever. In "aaa" the match "aa" uses up the
// first two letters, the single "a" left cannot match, and the result is "ba" with 1 replacement.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceSubString,
                         ::testing::Values(ReplaceCase{"every_occurrence", "a-b-c", "-", "+", "a+b+c", 2},
                                           ReplaceCase{"longer_replacement", "a\\nb", "\\n", "\n\n", "a\n\nb", 1},
                                           ReplaceCase{"replacement_contains_pattern", "aa", "a", "aa", "aaaa", 2},
                                           ReplaceCase{"overlapping_matches_taken_once", "aaa", "aa", "b", "ba", 1},
                                           ReplaceCase{"empty_pattern_changes_nothing", "abc", "", "x", "abc", 0},
                                           ReplaceCase{"absent_pattern", "abc", "z", "x", "abc", 0},
                                           ReplaceCase{"to_empty", "a b c", " ", "", "abc", 2},
                                           ReplaceCase{"multibyte", "Grüße", "ü", "ue", "Grueße", 1}),
                         [](const auto& row) { return std::string(row.param.name); });

// The mode selects the place: 1 leading, 2 trailing, 3 both ends, 4 everywhere. The character is a
// whole code point, so it may take several bytes in the text.
struct StripCase {
    const char* name;
    int mode;
    QORUnicodeChar character;
    const char* text;
    const char* expected;
};

class Strip : public ::testing::TestWithParam<StripCase> {};

TEST_P(Strip, RemovesTheCharacterWhereTheModeSays) {
    const StripCase& c = GetParam();
    QORUnicodeString text(c.text);
    text.Strip(c.mode, c.character);
    EXPECT_EQ(QORUnicodeString(c.expected), text);
}

// With mode 3, "xaxbx" loses its outer x's and keeps the one between a and b. The case with é
// would leave stray bytes behind if stripping went byte by byte.
INSTANTIATE_TEST_SUITE_P(Cases, Strip,
                         ::testing::Values(StripCase{"leading", 1, ' ', "  a b  ", "a b  "},
                                           StripCase{"trailing", 2, ' ', "  a b  ", "  a b"},
                                           StripCase{"both_ends", 3, ' ', "  a b  ", "a b"},
                                           StripCase{"everywhere", 4, ' ', "  a b  ", "ab"},
                                           StripCase{"unknown_mode_changes_nothing", 7, ' ', " a ", " a "},
                                           StripCase{"only_that_character", 3, 'x', "xaxbx", "axb"},
                                           StripCase{"all_of_it", 3, 'x', "xxx", ""},
                                           StripCase{"multibyte_character", 3, U'é', "éaé", "a"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(UnicodeString, CountsAndCutsByCodePoint) {
    // The five characters take 1, 2, 3, 4 and 1 bytes in UTF-8, 11 in all.
    QORUnicodeString text("añ€😀b");
    EXPECT_EQ(5, text.GetLengthInChar());
    EXPECT_EQ(11, text.GetLengthInByte());
    // SubString takes a start counted from 0 and a length, both in code points. A length past the
    // end is cut to what is left, and a start past the end gives an empty string.
    EXPECT_EQ(QORUnicodeString("ñ€"), text.SubString(1, 2));
    EXPECT_EQ(QORUnicodeString("😀b"), text.SubString(3, 10));
    EXPECT_EQ(QORUnicodeString(), text.SubString(9, 1));
    // 0xD800 is a surrogate, which UTF-8 cannot encode, so the replacement character U+FFFD comes
    // out instead.
    EXPECT_EQ("\xEF\xBF\xBD", QOREncodeUtf8(0xD800));
}

}  // namespace
