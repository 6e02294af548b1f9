#include "layered/MedianPull.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace qor::layout {
namespace {

// Rounds of sweeps down and up at most: random DAGs of 1,000 boxes settle
// in 6 to 16, and 8 hit fewer boxes than 2 or 4 (LAYERED_NOTES).
constexpr int kMedianRounds = 8;
// By how many of an arc's ends are dummies. Gansner et al. weigh 1, 2, 8;
// on random DAGs of 1,000 boxes (seeds 11-20) 1, 1.5, 3 hit and crossed
// slightly less, and 1, 4, 16 more (LAYERED_NOTES).
constexpr double kArcWeight[3] = {1.0, 1.5, 3.0};
// What holds a node with no neighbours where it is: less than any arc.
constexpr double kStayWeight = 1.0e-3;

struct Pull {
    double value;
    double weight;
};

// A run of nodes pooled at one level: the weighted (lower) median of its
// members' pulls, each taken relative to its node's packed offset. The pulls
// at or below the median sit in a max-heap, the others in a min-heap, so a
// pull joins in O(log n) and two blocks merge by moving the smaller's pulls
// into the larger: pooling a layer into one block, as a drawing packed
// together does, costs O(n log^2 n) instead of O(n^2) with sorted runs.
struct Block {
    std::vector<Pull> lower;  // max-heap by value
    std::vector<Pull> upper;  // min-heap by value
    double lowerWeight = 0.0;
    double weight = 0.0;
    std::size_t count = 0;

    static bool Below(const Pull& a, const Pull& b) { return a.value < b.value; }
    static bool Above(const Pull& a, const Pull& b) { return a.value > b.value; }

    double Level() const { return lower.front().value; }
    std::size_t Size() const { return lower.size() + upper.size(); }

    void Add(const Pull& p) {
        weight += p.weight;
        if (lower.empty() || p.value <= lower.front().value) {
            PushLower(p);
        } else {
            upper.push_back(p);
            std::push_heap(upper.begin(), upper.end(), Above);
        }
        // The median is the least value whose pulls at or below it weigh at
        // least half.
        while (2.0 * lowerWeight < weight && !upper.empty()) {
            std::pop_heap(upper.begin(), upper.end(), Above);
            PushLower(upper.back());
            upper.pop_back();
        }
        while (lower.size() > 1 && 2.0 * (lowerWeight - lower.front().weight) >= weight) {
            std::pop_heap(lower.begin(), lower.end(), Below);
            lowerWeight -= lower.back().weight;
            upper.push_back(lower.back());
            std::push_heap(upper.begin(), upper.end(), Above);
            lower.pop_back();
        }
    }

    void Clear() {
        lower.clear();
        upper.clear();
        lowerWeight = weight = 0.0;
        count = 0;
    }

    // Leaves `other` with spare heaps, for reuse.
    void Absorb(Block& other) {
        if (other.Size() > Size()) std::swap(*this, other);
        for (const Pull& p : other.lower) Add(p);
        for (const Pull& p : other.upper) Add(p);
        count += other.count;
    }

private:
    void PushLower(const Pull& p) {
        lower.push_back(p);
        std::push_heap(lower.begin(), lower.end(), Below);
        lowerWeight += p.weight;
    }
};

// Places layer k at the least weighted sum of distances to its pulls under
// the separations: with offsets o_i, x_i = o_i + y_i and y non-decreasing;
// pool-adjacent-violators on convex separable costs, a pooled block at the
// weighted median of its members. `blocks` is scratch kept between layers,
// so that the heaps keep their memory.
bool PlaceLayer(LayeredGraph& g, std::size_t k, const std::vector<std::vector<Pull>>& pulls,
                const LayeredOptions& options, std::vector<Block>& blocks) {
    const std::vector<std::size_t>& layer = g.layers[k];
    const auto separation = [&](std::size_t i) {
        return (g.nodes[layer[i - 1]].width + g.nodes[layer[i]].width) / 2.0 + options.nodeGap;
    };
    if (blocks.size() < layer.size()) blocks.resize(layer.size());
    std::size_t used = 0;
    double offset = 0.0;
    for (std::size_t i = 0; i < layer.size(); ++i) {
        if (i > 0) offset += separation(i);
        Block& b = blocks[used];
        b.Clear();
        for (const Pull& p : pulls[i]) b.Add(Pull{p.value - offset, p.weight});
        b.count = 1;
        for (; used > 0 && blocks[used - 1].Level() >= blocks[used].Level(); --used) {
            blocks[used - 1].Absorb(blocks[used]);
        }
        ++used;
    }
    offset = 0.0;
    std::size_t i = 0;
    bool moved = false;
    for (std::size_t j = 0; j < used; ++j) {
        const double level = blocks[j].Level();
        for (const std::size_t end = i + blocks[j].count; i < end; ++i) {
            if (i > 0) offset += separation(i);
            moved = moved || g.nodes[layer[i]].x != offset + level;
            g.nodes[layer[i]].x = offset + level;
        }
    }
    return moved;
}

}  // namespace

void PullTogetherByMedians(LayeredGraph& g, const LayeredOptions& options) {
    std::vector<std::vector<Pull>> pulls;
    std::vector<Block> blocks;
    const auto place = [&](std::size_t k) {
        const std::vector<std::size_t>& layer = g.layers[k];
        pulls.resize(layer.size());
        for (std::size_t i = 0; i < layer.size(); ++i) {
            const std::size_t v = layer[i];
            pulls[i].clear();
            for (const std::vector<Arc>* arcs : {&g.up[v], &g.down[v]}) {
                for (const Arc& a : *arcs) {
                    const int dummies = int{g.nodes[v].IsDummy()} + int{g.nodes[a.node].IsDummy()};
                    pulls[i].push_back(Pull{g.nodes[a.node].x, kArcWeight[dummies] * static_cast<double>(a.weight)});
                }
            }
            if (pulls[i].empty()) pulls[i].push_back(Pull{g.nodes[v].x, kStayWeight});
        }
        return PlaceLayer(g, k, pulls, options, blocks);
    };
    // A layer is placed again only when a layer beside it moved since it
    // was last placed: after the first sweeps few do, and those few settle.
    const std::size_t count = g.layers.size();
    std::vector<std::size_t> movedAt(count, 1);
    std::vector<std::size_t> placedAt(count, 0);
    std::size_t clock = 1;
    const auto visit = [&](std::size_t k) {
        const std::size_t above = k > 0 ? movedAt[k - 1] : 0;
        const std::size_t below = k + 1 < count ? movedAt[k + 1] : 0;
        if (std::max(above, below) <= placedAt[k] && placedAt[k] > 0) return false;
        placedAt[k] = ++clock;
        if (!place(k)) return false;
        movedAt[k] = clock;
        return true;
    };
    for (int round = 0; round < kMedianRounds; ++round) {
        bool moved = false;
        for (std::size_t k = 0; k < count; ++k) moved = visit(k) || moved;
        for (std::size_t k = count; k-- > 0;) moved = visit(k) || moved;
        if (!moved) return;
    }
}

}  // namespace qor::layout
