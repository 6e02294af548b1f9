/*
 * Checks how ChosenDirection settles on a direction from the option and the rankdir, in either
 * letter case, and how it rejects an unknown name: UsageError for the option, SourceError for the
 * rankdir.
 */
#include <gtest/gtest.h>

#include <string>

#include "tool/ToolSupport.h"
#include "sources/SourceGraph.h"
#include "tool/Direction.h"

using lumgraph::ChosenDirection;

// The option wins over the graph's rankdir, which wins over top to bottom.
TEST(ChosenDirection, OptionThenRankdirThenTopToBottom) {
    const struct {
        const char* option;
        const char* rankdir;
        QORMdgDirection expected;
    } cases[] = {
        {"", "", QORMdgDirection::TopToBottom},
        {"", "rl", QORMdgDirection::RightToLeft},
        {"lr", "BT", QORMdgDirection::LeftToRight},
        {"TB", "LR", QORMdgDirection::TopToBottom},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ChosenDirection(c.option, c.rankdir, "g.gv")) << c.option << " / " << c.rankdir;
    }
}

TEST(ChosenDirection, ABadValueNamesWhereItCameFrom) {
    try {
        // The rankdir is valid here, so the error has to come from the option. Returning normally
        // reaches FAIL, and an exception of another type passes the catch and fails the test too.
        ChosenDirection("up", "LR", "g.gv");
        FAIL() << "no error for --direction up";
    } catch (const lumgraph::UsageError& e) {
        EXPECT_STREQ("--direction must be TB, LR, BT or RL, not \"up\"", e.what());
    }
    try {
        ChosenDirection("", "sideways", "g.gv");
        FAIL() << "no error for rankdir sideways";
    } catch (const lumgraph::SourceError& e) {
        // Only two parts of this message are pinned, the file name and the rankdir sentence.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("g.gv")) << e.what();
        EXPECT_NE(std::string::npos, std::string(e.what()).find("rankdir must be TB, LR, BT or RL, not \"sideways\""))
            << e.what();
    }
}
