// The names the neighbour picker lists; the popover itself is driven in a
// real window by ViewWindowTests.

#include "NeighbourPicker.h"

#include "sources/MemoryStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using lumgraph::PickerNames;
using lumgraph::SourceGraph;
using lumgraph::SourceGraphBuilder;

// Two mixers share a first line, and so do two tanks, one of which has no
// text of its own (its first line is its id); "m2" is a mixer's id and
// another object's first line.
SourceGraph Plant() {
    SourceGraphBuilder builder;
    builder.AddObject({"m1", {"Mixer", "Type A"}, "mixer", ""});
    builder.AddObject({"m2", {"Mixer", "Type B"}, "mixer", ""});
    builder.AddObject({"x", {"m2"}, "", ""});
    builder.AddObject({"tank", {}, "tank", ""});
    builder.AddObject({"t2", {"tank"}, "tank", ""});
    return std::move(builder).Build();
}

TEST(PickerNames, TellApartTheObjectsOfTheListThatShareAFirstLine) {
    lumgraph::MemoryStore graph(std::make_shared<const SourceGraph>(Plant()), "plant");
    struct Case {
        std::vector<std::size_t> objects;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{}, {}},
        {{2, 3}, {"m2", "tank"}},
        // Only the list's own objects count: the other mixer is not in it.
        {{0, 2}, {"Mixer", "m2"}},
        {{1, 2, 0}, {"Mixer (m2)", "m2", "Mixer (m1)"}},
        // A first line that falls back to the id repeats like any other.
        {{4, 3}, {"tank (t2)", "tank (tank)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.names, PickerNames(graph, c.objects)) << ::testing::PrintToString(c.objects);
    }
}

}  // namespace
