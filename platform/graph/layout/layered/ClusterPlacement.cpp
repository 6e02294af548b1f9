#include "layered/Clusters.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

// Phase 4 with clusters (Clusters.h): the blocks placed, the layers stacked, the borders.
namespace qor::layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Canvas units: far below anything drawn, far above a double's error on a
// drawing's coordinates.
constexpr double kRounding = 1e-6;

}  // namespace

// The margin around the cluster's own nodes and its children's borders,
// widened on both sides to hold its label.
void ClusterPlan::Border(int cluster, const LayeredGraph& g, const std::vector<int>& nodeCluster, const Levels& l,
                         std::vector<double>& left, std::vector<double>& right) const {
    const std::size_t c = static_cast<std::size_t>(cluster);
    double low = kInfinity;
    double high = -kInfinity;
    for (const std::size_t v : l.members[c]) {
        if (nodeCluster[v] != cluster) continue;
        low = std::min(low, g.nodes[v].x - g.nodes[v].width / 2.0);
        high = std::max(high, g.nodes[v].x + g.nodes[v].width / 2.0);
    }
    for (const int d : l.children[c + 1]) {
        low = std::min(low, left[static_cast<std::size_t>(d)]);
        high = std::max(high, right[static_cast<std::size_t>(d)]);
    }
    const Cluster& cl = _Clusters[c];
    const double margin = std::max(0.0, cl.margin);
    low -= margin;
    high += margin;
    const double missing = std::max(0.0, cl.labelWidth) + 2.0 * margin - (high - low);
    if (missing > 0.0) {
        low -= missing / 2.0;
        high += missing / 2.0;
    }
    left[c] = low;
    right[c] = high;
}

// How far each cluster's border reaches above its first layer's top and
// below its last layer's bottom: its margin (and label) outside those of the
// nested clusters that start or end there too.
ClusterPlan::Depths ClusterPlan::BorderDepths(const Levels& l) const {
    const std::size_t count = _Clusters.size();
    Depths d{std::vector<double>(count, 0.0), std::vector<double>(count, 0.0)};
    for (std::size_t c = count; c-- > 0;) {
        if (!l.Has(static_cast<int>(c))) continue;
        const double margin = std::max(0.0, _Clusters[c].margin);
        const double head = margin + std::max(0.0, _Clusters[c].labelHeight);
        double above = 0.0;
        double below = 0.0;
        for (const int child : l.children[c + 1]) {
            const std::size_t i = static_cast<std::size_t>(child);
            if (l.first[i] == l.first[c]) above = std::max(above, d.above[i]);
            if (l.last[i] == l.last[c]) below = std::max(below, d.below[i]);
        }
        d.above[c] = head + above;
        d.below[c] = margin + below;
    }
    return d;
}

// Places the items of one level (its own nodes and its child clusters as
// rigid blocks) so that, in every layer of the level, each keeps `gap` from
// the next; a child cluster takes part in every layer it spans, where it has
// no member at the place its rank among its siblings and its centre give.
// Each item moves by the mean of its shifts in two drawings: everything at
// its place or pushed right as far as needed, and the same pushed left; both
// meet every separation, so their mean does.
void ClusterPlan::PlaceLevel(int level, LayeredGraph& g, const std::vector<int>& nodeCluster, const Levels& l,
                             const std::vector<std::size_t>& rank, double gap, std::vector<double>& left,
                             std::vector<double>& right) const {
    const std::size_t n = g.nodes.size();
    // An item is a node v, or cluster c as n + c.
    const auto low = [&](std::size_t item) {
        return item < n ? g.nodes[item].x - g.nodes[item].width / 2.0 : left[item - n];
    };
    const auto high = [&](std::size_t item) {
        return item < n ? g.nodes[item].x + g.nodes[item].width / 2.0 : right[item - n];
    };
    const auto centre = [&](std::size_t item) { return (low(item) + high(item)) / 2.0; };
    std::vector<int> kids = l.children[static_cast<std::size_t>(level + 1)];
    std::sort(kids.begin(), kids.end(),
              [&rank](int a, int b) { return rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)]; });
    std::unordered_map<std::size_t, std::size_t> indexOf;
    std::vector<std::size_t> items;
    const auto index = [&](std::size_t item) {
        const auto [found, added] = indexOf.emplace(item, items.size());
        if (added) items.push_back(item);
        return found->second;
    };
    struct Separation {
        std::size_t from;
        std::size_t to;
        double distance;
    };
    std::vector<Separation> separations;
    std::vector<std::size_t> seenIn(_Clusters.size(), std::numeric_limits<std::size_t>::max());
    const std::size_t firstLayer = level < 0 ? 0 : l.first[static_cast<std::size_t>(level)];
    const std::size_t lastLayer = level < 0 ? g.layers.size() - 1 : l.last[static_cast<std::size_t>(level)];
    std::vector<std::size_t> row;
    for (std::size_t k = firstLayer; k <= lastLayer && k < g.layers.size(); ++k) {
        row.clear();
        for (const std::size_t v : g.layers[k]) {
            if (!_Tree.Inside(nodeCluster[v], level)) continue;
            const int child = _Tree.ChildOf(nodeCluster[v], level);
            const std::size_t item = child < 0 ? v : n + static_cast<std::size_t>(child);
            if (child >= 0) seenIn[static_cast<std::size_t>(child)] = k;
            if (row.empty() || row.back() != item) row.push_back(item);
        }
        for (const int d : kids) {
            const std::size_t c = static_cast<std::size_t>(d);
            if (l.first[c] > k || l.last[c] < k || seenIn[c] == k) continue;
            // After the siblings ranked before it, before those ranked
            // after, and among the nodes between them by its centre.
            std::size_t from = 0;
            std::size_t to = row.size();
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (row[i] < n) continue;
                if (rank[row[i] - n] < rank[c]) from = i + 1;
                if (rank[row[i] - n] > rank[c] && to == row.size()) to = i;
            }
            std::size_t at = from;
            while (at < to && centre(row[at]) <= centre(n + c)) ++at;
            row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), n + c);
            seenIn[c] = k;
        }
        for (std::size_t i = 1; i < row.size(); ++i) {
            separations.push_back(Separation{index(row[i - 1]), index(row[i]), high(row[i - 1]) - low(row[i]) + gap});
        }
    }
    if (separations.empty()) return;
    const std::size_t count = items.size();
    std::vector<std::vector<std::pair<std::size_t, double>>> next(count);
    std::vector<std::size_t> before(count, 0);
    for (const Separation& s : separations) {
        next[s.from].emplace_back(s.to, s.distance);
        ++before[s.to];
    }
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (before[i] == 0) order.push_back(i);
    }
    for (std::size_t head = 0; head < order.size(); ++head) {
        for (const auto& [to, distance] : next[order[head]]) {
            if (--before[to] == 0) order.push_back(to);
        }
    }
    // Separations phase 4 met already come out a rounding error short or
    // over; they push nothing, so that a drawing without clusters keeps its
    // points to the bit.
    std::vector<double> pushedRight(count, 0.0);
    for (const std::size_t i : order) {
        for (const auto& [to, distance] : next[i]) {
            const double pushed = pushedRight[i] + distance;
            if (pushed > pushedRight[to] + kRounding) pushedRight[to] = pushed;
        }
    }
    std::vector<double> pushedLeft(count, 0.0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (const auto& [to, distance] : next[*it]) {
            const double pushed = pushedLeft[to] - distance;
            if (pushed < pushedLeft[*it] - kRounding) pushedLeft[*it] = pushed;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double shift = (pushedRight[i] + pushedLeft[i]) / 2.0;
        if (shift == 0.0) continue;
        const std::size_t item = items[i];
        if (item < n) {
            g.nodes[item].x += shift;
            continue;
        }
        for (const std::size_t v : l.members[item - n]) g.nodes[v].x += shift;
        for (const int c : l.nested[item - n]) {
            left[static_cast<std::size_t>(c)] += shift;
            right[static_cast<std::size_t>(c)] += shift;
        }
    }
}

void ClusterPlan::Place(LayeredGraph& g, const LayeredOptions& options) const {
    const std::vector<int> nodeCluster = NodeClusters(g);
    std::vector<double> x(g.nodes.size());
    for (std::size_t v = 0; v < g.nodes.size(); ++v) x[v] = g.nodes[v].x;
    const std::vector<std::size_t> rank = Order(g, nodeCluster, x);
    const Levels l = MakeLevels(g, nodeCluster);
    const std::size_t count = _Clusters.size();
    std::vector<double> left(count, 0.0);
    std::vector<double> right(count, 0.0);
    // Parents have lower indices: from the last, children come first.
    for (int c = static_cast<int>(count); c-- > 0;) {
        if (!l.Has(c)) continue;
        PlaceLevel(c, g, nodeCluster, l, rank, options.nodeGap, left, right);
        Border(c, g, nodeCluster, l, left, right);
    }
    PlaceLevel(-1, g, nodeCluster, l, rank, options.nodeGap, left, right);

    // Each layer's band as tall as its tallest node, the gap below it grown
    // by the borders that end there, the gap above the next by those that
    // start there.
    const Depths depths = BorderDepths(l);
    const std::size_t layers = g.layers.size();
    std::vector<double> above(layers + 1, 0.0);
    std::vector<double> below(layers, 0.0);
    for (std::size_t c = 0; c < count; ++c) {
        if (!l.Has(static_cast<int>(c))) continue;
        above[l.first[c]] = std::max(above[l.first[c]], depths.above[c]);
        below[l.last[c]] = std::max(below[l.last[c]], depths.below[c]);
    }
    double top = above[0];
    for (std::size_t k = 0; k < layers; ++k) {
        double height = 0.0;
        for (const std::size_t v : g.layers[k]) height = std::max(height, g.nodes[v].height);
        for (const std::size_t v : g.layers[k]) g.nodes[v].y = top + (height - g.nodes[v].height) / 2.0;
        top += height + below[k] + options.layerGap + above[k + 1];
    }
}

std::vector<ClusterBox> ClusterPlan::Boxes(const LayeredGraph& g) const {
    const std::vector<int> nodeCluster = NodeClusters(g);
    const Levels l = MakeLevels(g, nodeCluster);
    const std::size_t count = _Clusters.size();
    std::vector<double> left(count, 0.0);
    std::vector<double> right(count, 0.0);
    for (int c = static_cast<int>(count); c-- > 0;) {
        if (l.Has(c)) Border(c, g, nodeCluster, l, left, right);
    }
    // Nodes share their layer's middle line.
    std::vector<double> bandTop(g.layers.size(), 0.0);
    std::vector<double> bandHeight(g.layers.size(), 0.0);
    for (std::size_t k = 0; k < g.layers.size(); ++k) {
        if (g.layers[k].empty()) continue;
        for (const std::size_t v : g.layers[k]) bandHeight[k] = std::max(bandHeight[k], g.nodes[v].height);
        const LayeredNode& any = g.nodes[g.layers[k].front()];
        bandTop[k] = any.y + any.height / 2.0 - bandHeight[k] / 2.0;
    }
    const Depths depths = BorderDepths(l);
    std::vector<ClusterBox> boxes;
    for (std::size_t c = 0; c < count; ++c) {
        if (!l.Has(static_cast<int>(c))) continue;
        boxes.push_back(ClusterBox{c, left[c], bandTop[l.first[c]] - depths.above[c], right[c],
                                   bandTop[l.last[c]] + bandHeight[l.last[c]] + depths.below[c]});
    }
    return boxes;
}

}  // namespace qor::layout
