// The keyboard focus in the example module: where the arrows take it, what
// Enter, + and - do to the focused node, the ring drawn around it and the
// scroll that keeps it in sight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleWindow.h"
#include "QORKey.h"

namespace {

using moduletest::FocusName;
using moduletest::Fork;
using moduletest::ModuleWindow;

// Sends one key to the host and settles the window before returning, so callers read the focus,
// the nodes and the boxes as the key left them. The result is the host's own: the tests expect 1
// for a key that was used and 0 for one that was not.
int Press(ModuleWindow& window, int key) {
    const int used = window.Host().PressKey(key);
    window.Settle();
    return used;
}

TEST(Focus, TheArrowsFollowTheLinksUpAndDownAndTheBandSideways) {
    using namespace QORKey;
    struct Case {
        std::vector<int> keys;
        std::string focus;
    };
    // Expected names of "-" mean that no node has the focus. In the longest case the focus goes c,
    // e, d, e, f, so the last arrow moves it, while the shorter case with two rights after e stays
    // on f because the band ends there.
    const Case cases[] = {
        {{KeyDown}, "c"},  // the first arrow focuses the active node
        {{KeyLeft}, "c"},
        {{KeyDown, KeyUp}, "a"},
        {{KeyDown, KeyUp, KeyUp}, "a"},  // a has no incoming neighbour
        {{KeyDown, KeyDown}, "e"},       // the one under c
        {{KeyDown, KeyDown, KeyLeft}, "d"},
        {{KeyDown, KeyDown, KeyRight}, "f"},
        {{KeyDown, KeyDown, KeyRight, KeyRight}, "f"},
        {{KeyDown, KeyDown, KeyLeft, KeyRight, KeyRight}, "f"},
        {{KeyDown, KeyDown, KeyLeft, KeyUp}, "c"},
        {{KeyDown, KeyDown, KeyEscape}, "-"},
        {{KeyDown, KeyEscape, KeyEscape}, "-"},
    };
    // A new window for each case, so neither the focus nor the scroll of one case carries over to
    // the next.
    for (const Case& c : cases) {
        ModuleWindow window(Fork(), 600, 500);
        window.Start("c");
        std::string keys;
        for (const int key : c.keys) {
            keys += std::to_string(key) + " ";
            Press(window, key);
        }
        EXPECT_EQ(FocusName(window), c.focus) << "keys " << keys;
    }
}

TEST(Focus, KeysAreUsedOnlyWhereTheyHaveSomethingToActOn) {
    ModuleWindow window(Fork(), 600, 500);
    window.Start("c");
    // These four need a focus, so they come before the first arrow; once Down has run, none of
    // them would show the unused result.
    for (const int key : {QORKey::KeyEnter, QORKey::KeyPlus, QORKey::KeyMinus, QORKey::KeyEscape}) {
        EXPECT_EQ(Press(window, key), 0) << "key " << key << " without a focus";
    }
    EXPECT_EQ(Press(window, QORKey::KeyDown), 1);
    EXPECT_EQ(Press(window, QORKey::KeyUp), 1);
    // Used is not the same as moved: the first Up went from c to a, the second finds nothing above
    // a, yet it still returns 1.
    EXPECT_EQ(Press(window, QORKey::KeyUp), 1) << "the focus stays where it cannot move";
    EXPECT_EQ(Press(window, QORKey::KeyEscape), 1);
}

TEST(Focus, EnterMakesTheFocusedNodeActiveAndIsRecordedAsAClick) {
    ModuleWindow window(Fork(), 600, 500);
    window.Start("c");
    // Recording starts after the window has its active node, so that step is not in the journal.
    // The single entry expected below then shows that the three arrows left no record and Enter
    // left one.
    window.Application().StartRecording();
    for (const int key : {QORKey::KeyDown, QORKey::KeyDown, QORKey::KeyLeft, QORKey::KeyEnter}) Press(window, key);
    EXPECT_EQ(window.ActiveName(), "d");
    EXPECT_EQ(FocusName(window), "d");
    const QORBaseUnknown_var active(window.Node("d")->GetImpl(0));
    EXPECT_TRUE(window.Controller().IsSelected(active));
    const QORJournal& journal = window.Application().GetJournal();
    // An assertion, not an expectation, because the next lines read the first entry.
    ASSERT_EQ(journal.Size(), 1);
    EXPECT_EQ(journal.GetEntries()[0].Name, "OnClick");
    EXPECT_EQ(std::string(journal.GetEntries()[0].RecordId.ConvertToChar()), "d");
}

TEST(Focus, PlusAndMinusShowAndTakeBackTheSideTheFocusWentTowards) {
    ModuleWindow window(Fork(), 600, 500);
    window.Start("c");
    // Down to d: its outgoing side, which holds g.
    for (const int key : {QORKey::KeyDown, QORKey::KeyDown, QORKey::KeyLeft}) Press(window, key);
    ASSERT_EQ(FocusName(window), "d");
    // Without g being absent here, its presence after the plus key would prove nothing.
    ASSERT_FALSE(window.Node("g"));
    Press(window, QORKey::KeyPlus);
    EXPECT_TRUE(window.Node("g"));
    // Plus opens the focused node's side without making that node active, unlike Enter.
    EXPECT_EQ(window.ActiveName(), "c");
    Press(window, QORKey::KeyMinus);
    EXPECT_FALSE(window.Node("g"));
    EXPECT_EQ(FocusName(window), "d");
}

TEST(Focus, TheFocusedNodeHasARingAroundItsBox) {
    ModuleWindow window(Fork(), 600, 500);
    window.Start("c");
    // Paints anew on each call and picks out the rectangles drawn with a dash, which is how the
    // ring is told from other outlines. The arguments are left, top, width and height, so the
    // right edge below is the first plus the third.
    const auto rings = [&] {
        std::vector<std::vector<float>> found;
        for (const QORSurfaceCall& call : window.Paint()) {
            const bool dashed = call.What == QORSurfaceCall::DrawRect && call.Attributes.GetDashLength() > 0;
            if (dashed) found.push_back(call.Arguments);
        }
        return found;
    };
    EXPECT_TRUE(rings().empty());
    // Moves the focus from c up to a, so the ring is looked for around a node that is not the
    // active one.
    for (const int key : {QORKey::KeyDown, QORKey::KeyUp}) Press(window, key);
    const auto box = window.Box("a");
    ASSERT_TRUE(box);
    const auto drawn = rings();
    ASSERT_EQ(drawn.size(), 1u);
    // Around the box, outside it.
    EXPECT_LT(drawn[0][0], box->x1);
    EXPECT_LT(drawn[0][1], box->y1);
    EXPECT_GT(drawn[0][0] + drawn[0][2], box->x2);
    EXPECT_GT(drawn[0][1] + drawn[0][3], box->y2);
    Press(window, QORKey::KeyEscape);
    EXPECT_TRUE(rings().empty());
}

TEST(Focus, TheViewScrollsToKeepTheFocusedNodeInSight) {
    // A window lower than the drawing: the focus walks off its edge.
    const auto chain = std::make_shared<const lumgraph::SourceGraph>(
        lumgraph::LoadDotText("digraph f { a -> b; b -> c; c -> d; }", "chain.gv"));
    ModuleWindow window(chain, 300, 160, 3);
    window.Start("a");
    // The first Down only puts the focus on the active node a, so four presses visit the four
    // names in order, one per round.
    for (const char* name : {"a", "b", "c", "d"}) {
        Press(window, QORKey::KeyDown);
        ASSERT_EQ(FocusName(window), name);
        const auto box = window.Box(name);
        ASSERT_TRUE(box);
        EXPECT_TRUE(window.InWindow(*box)) << name << " at " << box->y1 << " to " << box->y2;
    }
}

}  // namespace
