// The keys a store orders and finds names by.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "sources/NaturalOrder.h"
#include "stores/NameKeys.h"

namespace lumgraph {

namespace {

// Names of digits, letters and the bytes the key escapes, which are where
// an order of keys could part from the natural order.
std::vector<std::string> Names(std::uint32_t seed, std::size_t count) {
    // A zero listed twice brings up leading zeros and runs of zeros more often. '/' and ':' are
    // the bytes next to the digits on either side. As an array of single characters it has no
    // terminator for std::size to count.
    static const char kAlphabet[] = {'0', '0',  '1',    '2',    '9', 'a', 'B',   'b',
                                     ' ', '\0', '\x01', '\x02', '/', ':', '\xC3'};
    std::mt19937 random(seed);
    std::vector<std::string> names{""};
    while (names.size() < count) {
        std::string name;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 7)(random);
        for (std::size_t i = 0; i < length; ++i) {
            name += kAlphabet[std::uniform_int_distribution<std::size_t>(0, std::size(kAlphabet) - 1)(random)];
        }
        names.push_back(name);
    }
    return names;
}

TEST(NaturalKey, KeysOrderAsNaturalLessAndGiveTheirNameBack) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        const std::vector<std::string> names = Names(seed, 400);
        for (const std::string& a : names) {
            const std::string key = NaturalKey(a);
            // Getting the name back means that two different names cannot share a key.
            ASSERT_EQ(NameOfNaturalKey(key), a);
            for (const std::string& b : names) {
                // Checks each pair both ways round and each name against itself, so equal names
                // must give keys of which neither is less.
                ASSERT_EQ(key < NaturalKey(b), NaturalLess(a, b)) << "\"" << a << "\" and \"" << b << "\"";
            }
        }
    }
}

TEST(NaturalKey, AKeyStartsWithTheStartOfEveryNameThatStartsWithALetterPrefix) {
    for (const std::string& name : Names(7, 300)) {
        for (std::size_t length = 0; length <= name.size(); ++length) {
            const std::string prefix = name.substr(0, length);
            // A digit's weight depends on the whole run it stands in: "a1" may go on to "a12", so
            // the start of its key need not start the longer name's key. Longer prefixes hold the
            // same digit, so the loop ends here.
            if (prefix.find_first_of("0123456789") != std::string::npos) break;
            EXPECT_TRUE(NaturalKey(name).starts_with(NaturalKeyStart(prefix))) << "\"" << name << "\"";
        }
    }
}

TEST(NameKeys, FoldsAsciiOnlyAndFindsWhatComesAfterAPrefix) {
    // C3 84 is a capital letter outside ASCII and stays as it is.
    EXPECT_EQ(FoldedName("Tank T\xC3\x84NK Z"), "tank t\xC3\x84nk z");
    struct Case {
        std::string prefix;
        // The bound in well-formed text: the last character moves to the next code point, and one
        // that has no next is dropped so that the character before it moves instead.
        std::optional<std::string> text;
        // The same bound in plain bytes, which need not be valid UTF-8: trailing FF bytes are
        // dropped and the byte before them is raised by one. With nothing left to raise there is
        // no bound.
        std::optional<std::string> bytes;
    } cases[] = {
        {"ab", "ac", "ac"},
        {"a\xC3\xA4", "a\xC3\xA5", "a\xC3\xA5"},
        {"a\xED\x9F\xBF", "a\xEE\x80\x80", "a\xED\x9F\xC0"},  // U+D7FF: the surrogates are skipped
        {"a\xF4\x8F\xBF\xBF", "b", "a\xF4\x8F\xBF\xC0"},      // U+10FFFF, the last
        {"a\xFF", "b", "b"},                                  // bytes that are not UTF-8
        {"", std::nullopt, std::nullopt},
        {"\xFF\xFF", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextAfterPrefix(c.prefix), c.text) << c.prefix;
        EXPECT_EQ(BytesAfterPrefix(c.prefix), c.bytes) << c.prefix;
    }
    // Five bytes but four characters, as C3 A4 is one character.
    EXPECT_EQ(CharacterCount("t\xC3\xA4nk"), 4u);
}

}  // namespace

}  // namespace lumgraph
