// The name patterns that hide nodes: globs over a whole name, letters
// without regard to case.

#include <gtest/gtest.h>

#include "sources/NamePattern.h"

namespace {

TEST(NamePattern, StarsAndQuestionMarksMatchTheWholeNameWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "anything at all", true},
        {"pump", "Pump", true},
        {"PUMP 1?", "pump 12", true},
        {"pump 1?", "pump 1", false},
        {"pump", "pump 12", false},  // the whole name, not a part of it
        {"*valve", "Inlet Valve", true},
        {"*valve", "Valve 3", false},
        {"*valve*", "Valve 3", true},
        {"*a*b*c", "xaybzc", true},
        {"*a*b*c", "xaybzcz", false},
        {"a*a*a", "aaa", true},
        {"a*a*a", "aa", false},
        {"*ab", "aab", true},  // the star retries after a partial match
        {"**x", "yx", true},
        {"?", "é", true},  // one code point, two bytes
        {"??", "é", false},
        {"caf?", "café", true},
        {"É*", "éa", false},  // letters beyond ASCII keep their case
        {"?*?", "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumgraph::MatchesNamePattern(c.pattern, c.name), c.matches) << c.pattern << " on " << c.name;
    }
}

}  // namespace
