#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "layered/DrawnLayers.h"

namespace qor::layout {
namespace {

constexpr double kLayerGap = 36.0;

// A box 40 wide whose middle line is `middle`, placed unless `middle` is NaN.
Box BoxAt(double middle, double height = 20.0) {
    if (std::isnan(middle)) return Box{40.0, height};
    return Box{40.0, height, 0.0, middle - height / 2.0, true};
}

constexpr double kFree = std::numeric_limits<double>::quiet_NaN();

// Middle lines of drawn layers 0, 1, 2, ... as the layout stacks boxes 20
// high `kLayerGap` apart.
double Line(int layer) { return 10.0 + 56.0 * layer; }

TEST(DrawnLayers, KeepsWhatTheDrawingShowsWhereItStillFits) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        std::vector<Edge> edges;
        std::vector<std::size_t> layers;  // empty: the fresh layering
    };
    // 0 -> 1 -> 2 -> 3 and 0 -> 4 -> 3: box 4 fits layer 1 or 2 at the same span.
    const std::vector<Edge> diamond{{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 3}};
    const Case cases[] = {
        {"a box of a choice of layers keeps the upper one",
         {BoxAt(Line(0)), BoxAt(Line(1)), BoxAt(Line(2)), BoxAt(Line(3)), BoxAt(Line(1))},
         diamond,
         {0, 1, 2, 3, 1}},
        {"and the lower one",
         {BoxAt(Line(0)), BoxAt(Line(1)), BoxAt(Line(2)), BoxAt(Line(3)), BoxAt(Line(2))},
         diamond,
         {0, 1, 2, 3, 2}},
        // Middle lines within half a layer gap of each other are one layer:
        // a taller box centred on it, or one dragged a little off it.
        {"a taller box and one dragged a few points",
         {BoxAt(Line(0)), BoxAt(Line(1), 50.0), BoxAt(Line(2) + 7.0), BoxAt(Line(3)), BoxAt(Line(2) - 5.0)},
         diamond,
         {0, 1, 2, 3, 2}},
        // Free boxes hang off the placed ones: a new leaf below its parent,
        // a new source above the top layer, which then counts from it.
        {"free boxes hang off placed ones",
         {BoxAt(Line(0)), BoxAt(Line(1)), BoxAt(kFree), BoxAt(kFree)},
         {{0, 1}, {1, 2}, {3, 0}},
         {1, 2, 3, 0}},
        {"a box drawn above its predecessor", {BoxAt(Line(1)), BoxAt(Line(0)), BoxAt(Line(2))}, {{0, 1}, {1, 2}}, {}},
        // 0 -> 1 drawn across the layer of 2: spans 3 against the fresh 2.
        {"a drawing of far longer spans", {BoxAt(Line(0)), BoxAt(Line(2)), BoxAt(Line(1))}, {{0, 1}, {0, 2}}, {}},
        {"nothing placed", {BoxAt(kFree), BoxAt(kFree), BoxAt(kFree)}, {{0, 1}, {0, 2}}, {}},
    };
    for (const Case& c : cases) {
        const Graph g{c.boxes, c.edges};
        const std::vector<Edge> acyclic = BreakCycles(g);
        const std::vector<std::size_t> fresh = AssignLayers(g.boxes.size(), acyclic);
        const std::vector<std::size_t> expected = c.layers.empty() ? fresh : c.layers;
        EXPECT_EQ(DrawnLayers(g, acyclic, fresh, kLayerGap), expected) << c.name;
    }
}

}  // namespace
}  // namespace qor::layout
