/*
 * Ranks names by edit distance, to suggest what a mistyped name may have meant. One distance
 * function serves two searches: a strict one that returns a single candidate within a limit, and
 * one over a graph's objects that returns the nearest few however far they are.
 */
#include "ClosestNames.h"

#include "SourceGraph.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace lumgraph {

namespace {

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// One row of the table at a time.
std::size_t NameDistance(std::string_view a, std::string_view b) {
    // After round i, row[j] is the distance between the first i bytes of a and the first j of b;
    // before any round it is j, the insertions needed from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Kept before it is overwritten, as it is the diagonal of the next column.
            const std::size_t above = row[j];
            const std::size_t substitute = diagonal + (Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string> LikelyMeant(std::string_view name, const std::vector<std::string>& candidates) {
    // Whole division: a name of 9 bytes allows 3 edits, one of 2 bytes still allows 1. Starting
    // best one higher lets the strict comparison accept exactly the allowed distance.
    const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
    std::optional<std::string> nearest;
    std::size_t best = allowed + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = NameDistance(name, candidate);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

std::vector<std::string> SourceGraph::ClosestNames(std::string_view name, std::size_t count) const {
    struct Candidate {
        std::size_t distance;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(_Objects.size());
    for (std::size_t index = 0; index < _Objects.size(); ++index) {
        const SourceObject& object = _Objects[index];
        const std::size_t distance = std::min(NameDistance(name, object.id), NameDistance(name, object.lines.front()));
        candidates.push_back(Candidate{distance, index});
    }
    const std::size_t kept = std::min(count, candidates.size());
    // The index settles ties, since partial_sort is not stable; equally near objects come in graph
    // order.
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end(),
                      [](const Candidate& a, const Candidate& b) {
                          return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
                      });

    std::vector<std::string> names;
    names.reserve(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        const std::size_t index = candidates[k].index;
        const std::string& firstLine = _Objects[index].lines.front();
        // The first line is offered only if looking it up leads back to this object; otherwise the
        // id is given.
        names.push_back(FindByName(firstLine) == index ? firstLine : _Objects[index].id);
    }
    return names;
}

}  // namespace lumgraph
