#include "force/PivotMds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "ForceGraphFamilies.h"
#include "force/Adjacency.h"

namespace qor::layout {
namespace {

struct Drawing {
    std::vector<double> x, y;
};

Drawing Draw(const Graph& g, double linkLength) {
    const force::Adjacency adjacency(g);
    std::vector<std::size_t> nodes(g.boxes.size());
    std::iota(nodes.begin(), nodes.end(), 0);
    std::vector<std::size_t> slot(g.boxes.size());
    Drawing d;
    force::PivotMds(adjacency, nodes, linkLength, slot, d.x, d.y);
    return d;
}

double Distance(const Drawing& d, std::size_t i, std::size_t j) { return std::hypot(d.x[i] - d.x[j], d.y[i] - d.y[j]); }

TEST(PivotMds, DrawingIsCentredAndScaledToTheLinkLength) {
    // Drawn distances fit hops times the link length, so on graphs that embed
    // well the mean link comes out close to it.
    for (const families::NamedGraph& row :
         {families::NamedGraph{"Grid", families::Grid(6, 9)}, families::NamedGraph{"Cycle", families::Cycle(30)},
          families::NamedGraph{"Tree", families::RandomTree(200, 3)}}) {
        SCOPED_TRACE(row.name);
        const Drawing d = Draw(row.graph, 75.0);
        double total = 0.0, mx = 0.0, my = 0.0;
        for (const Edge& e : row.graph.edges) total += Distance(d, e.from, e.to);
        for (std::size_t i = 0; i < d.x.size(); ++i) {
            mx += d.x[i];
            my += d.y[i];
        }
        EXPECT_NEAR(total / static_cast<double>(row.graph.edges.size()), 75.0, 0.35 * 75.0);
        EXPECT_NEAR(mx, 0.0, 1e-6);
        EXPECT_NEAR(my, 0.0, 1e-6);
    }
}

TEST(PivotMds, GridKeepsItsProportionAndOrder) {
    // Hop distances are not Euclidean, so classical MDS bends a grid's rows a
    // little; the long side must still come out longer, the corners farthest
    // apart, and each row in order along its axis.
    const Drawing d = Draw(families::Grid(5, 10), 1.0);
    EXPECT_GT(Distance(d, 0, 9), 1.3 * Distance(d, 0, 40));
    for (std::size_t i = 0; i < 50; ++i) EXPECT_LE(Distance(d, 0, i), Distance(d, 0, 49) + 1e-9) << i;
    const double ux = (d.x[9] - d.x[0]) / Distance(d, 0, 9);
    const double uy = (d.y[9] - d.y[0]) / Distance(d, 0, 9);
    for (std::size_t row = 0; row < 5; ++row)
        for (std::size_t c = 1; c < 10; ++c) {
            const std::size_t a = row * 10 + c - 1, b = row * 10 + c;
            EXPECT_GT((d.x[b] - d.x[a]) * ux + (d.y[b] - d.y[a]) * uy, 0.0) << a;
        }
}

TEST(PivotMds, CycleComesOutRound) {
    const Drawing d = Draw(families::Cycle(24), 10.0);
    double least = INFINITY, most = 0.0;
    for (std::size_t i = 0; i < 24; ++i) {
        const double r = std::hypot(d.x[i], d.y[i]);
        least = std::min(least, r);
        most = std::max(most, r);
    }
    EXPECT_GT(least, 0.9 * most);
}

TEST(PivotMds, SmallComponents) {
    EXPECT_EQ(Draw(families::Boxes(1), 10.0).x, std::vector<double>{0.0});
    const Drawing pair = Draw(families::Path(2), 10.0);
    EXPECT_NEAR(Distance(pair, 0, 1), 10.0, 1e-9);  // one pivot pair, fitted exactly
}

}  // namespace
}  // namespace qor::layout
