#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LayeredStages.h"
#include "Neighbourhoods.h"
#include "layered/LayeredLayout.h"
#include "layered/RoutePlan.h"

namespace qor::layout {
namespace {

using families::NamedGraph;

// How far the drawing may exceed its fullest row packed tight: aligning
// lines costs room, but not a multiple of the row. Many layers, each with
// labels, shift their rows against each other by up to 1.92 rows (labelled
// dense DAGs at gaps of 20 and 10); a spread that feeds on itself goes far
// past any such factor.
constexpr double kSlack = 2.0;

Graph Laid(Graph g, const LayeredOptions& options) {
    LayoutLayered(g, options);
    return g;
}

// From the leftmost to the rightmost of boxes, labels and route points.
double DrawnWidth(const Graph& g) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    auto span = [&](double x1, double x2) {
        low = std::min(low, x1);
        high = std::max(high, x2);
    };
    for (const Box& b : g.boxes) span(b.x, b.x + b.width);
    for (const Edge& e : g.edges) {
        for (const Point& p : e.route) span(p.x, p.x);
        if (e.HasLabel() && e.from != e.to) span(e.labelX, e.labelX + e.labelWidth);
    }
    return g.boxes.empty() ? 0.0 : high - low;
}

// The widest any row of the drawing (the boxes or label boxes that share a
// middle line) can be when packed tight: its boxes side by side, each label
// box with its margin, a node gap after every one of them and after a point
// for every link, which passes a row at most once.
double FullestRowPacked(const Graph& out, const LayeredOptions& options) {
    struct Item {
        double middle;
        double width;
    };
    std::vector<Item> items;
    std::size_t links = 0;
    for (const Box& b : out.boxes) items.push_back({b.y + b.height / 2.0, b.width});
    for (const Edge& e : out.edges) {
        if (e.from == e.to) continue;
        ++links;
        if (e.HasLabel()) items.push_back({e.labelY + e.labelHeight / 2.0, e.labelWidth + kLabelMargin});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.middle < b.middle; });
    double fullest = 0.0;
    for (std::size_t i = 0; i < items.size();) {
        double row = options.nodeGap * static_cast<double>(links);
        std::size_t j = i;
        for (; j < items.size() && std::abs(items[j].middle - items[i].middle) < 1e-6; ++j) {
            row += items[j].width + options.nodeGap;
        }
        fullest = std::max(fullest, row);
        i = j;
    }
    return fullest;
}

void ExpectWithinTheFullestRow(const Graph& input, const LayeredOptions& options, const std::string& name) {
    const Graph out = Laid(input, options);
    const double bound = kSlack * FullestRowPacked(out, options);
    EXPECT_LE(DrawnWidth(out), bound) << name << ": " << DrawnWidth(out) / bound << " times the bound";
}

struct GapCase {
    const char* name;
    double layerGap;
    double nodeGap;
};

constexpr GapCase kGaps[] = {{"viewer", 80.0, 24.0}, {"defaults", 162.0, 60.0}, {"tight", 20.0, 10.0}};

// A hub's neighbourhood in two bands, its flat links all turning in the one
// channel below the upper band.
TEST(LayeredWidth, ABandAroundAHubStaysAsWideAsItsFullestRow) {
    for (const bool labels : {true, false}) {
        for (const GapCase& gaps : kGaps) {
            LayeredOptions options;
            options.layerGap = gaps.layerGap;
            options.nodeGap = gaps.nodeGap;
            ExpectWithinTheFullestRow(neighbourhoods::BandsAroundAHub(labels), options,
                                      std::string(gaps.name) + (labels ? ", labels" : ", no labels"));
        }
    }
}

// How far the hub's centre lies from the middle of the band above it, the
// band's neighbours from its leftmost box edge to its rightmost, as a share
// of that band's width.
double HubOffset(const Graph& out) {
    const Box& h = out.boxes[neighbourhoods::kHub];
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Box& b : out.boxes) {
        if (b.layer != neighbourhoods::kHubLayer - 1) continue;
        low = std::min(low, b.x);
        high = std::max(high, b.x + b.width);
    }
    return std::abs(h.x + h.width / 2.0 - (low + high) / 2.0) / (high - low);
}

struct HubCase {
    const char* name;
    Graph graph;
};

std::vector<HubCase> HubCases() {
    return {{"labels", neighbourhoods::BandsAroundAHub(true)},
            {"no labels", neighbourhoods::BandsAroundAHub(false)},
            {"wide ends", neighbourhoods::HubWithWideEnds()}};
}

// With the hub as the focus, the band's flat links turn above it, out of the
// way of the links down to the hub, which then has no reason to sit off the
// middle of a band whose every box links down to it. A tenth of the band's
// width keeps it under the middle fifth, two or three of the band's 26 boxes
// either side of the middle; turning below, the hub with wide ends drifts a
// seventh of the band to the left.
TEST(LayeredWidth, TheFocusHubSitsUnderTheMiddleOfItsBand) {
    constexpr double kMostOffCentre = 0.1;
    for (const HubCase& hub : HubCases()) {
        for (const GapCase& gaps : kGaps) {
            LayeredOptions options;
            options.layerGap = gaps.layerGap;
            options.nodeGap = gaps.nodeGap;
            options.focusLayer = neighbourhoods::kHubLayer;
            const std::string name = std::string(hub.name) + ", " + gaps.name;
            EXPECT_LE(HubOffset(Laid(hub.graph, options)), kMostOffCentre) << name;
            ExpectWithinTheFullestRow(hub.graph, options, name);
        }
    }
}

// The widest a layer of boxes can be packed tight with a node gap for every
// link that passes it (a dummy), the layers known by their boxes' middles.
double WidestLayerWithItsLinks(const Graph& out, const LayeredOptions& options) {
    std::vector<double> middles;
    for (const Box& b : out.boxes) middles.push_back(b.y + b.height / 2.0);
    std::vector<double> rows = middles;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end(), [](double a, double b) { return std::abs(a - b) < 1e-6; }),
               rows.end());
    double widest = 0.0;
    for (const double row : rows) {
        double width = 0.0;
        for (std::size_t i = 0; i < out.boxes.size(); ++i) {
            if (std::abs(middles[i] - row) < 1e-6) width += out.boxes[i].width + options.nodeGap;
        }
        for (const Edge& e : out.edges) {
            const double a = std::min(middles[e.from], middles[e.to]);
            const double b = std::max(middles[e.from], middles[e.to]);
            if (a + 1e-6 < row && row < b - 1e-6) width += options.nodeGap;
        }
        widest = std::max(widest, width);
    }
    return widest;
}

// Random DAGs give long edges by the hundred; packing each alignment of
// Brandes and Köpf to one side stacks their blocks into a drawing twice as
// wide as its widest layer (2.2 times at 1,000 boxes). Drawn together, the
// layers stay within a third of it (1.28 there).
TEST(LayeredWidth, RandomDagsStayCloseToTheirWidestLayer) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        LayeredOptions options;
        options.layerGap = 36.0;
        options.nodeGap = 18.0;
        const Graph out = Laid(families::RandomDag(1000, 1.5, seed), options);
        const double widest = WidestLayerWithItsLinks(out, options);
        EXPECT_LE(DrawnWidth(out), 1.5 * widest) << "seed " << seed << ": " << DrawnWidth(out) / widest;
    }
}

class LayeredWidthOverFamilies : public ::testing::TestWithParam<NamedGraph> {};

TEST_P(LayeredWidthOverFamilies, StaysAsWideAsItsFullestRow) {
    for (const GapCase& gaps : kGaps) {
        LayeredOptions options;
        options.layerGap = gaps.layerGap;
        options.nodeGap = gaps.nodeGap;
        ExpectWithinTheFullestRow(GetParam().graph, options, gaps.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, LayeredWidthOverFamilies, ::testing::ValuesIn(families::GivenLayerFamilies()),
                         stages::FamilyName);

}  // namespace
}  // namespace qor::layout
