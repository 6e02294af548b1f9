/*
 * Turns the model's shown nodes into ordered lines of text. Each node first becomes an entry that
 * carries its layer and a sort name beside the finished line, because the order needs both and the
 * caller needs neither. The entries are then sorted and reduced to their lines. A node that is
 * neither a summary nor known to the model by an index gives no line.
 */
#include "NeighbourhoodText.h"

#include <algorithm>
#include <cstdlib>

#include "AppModel.h"
#include "sources/NaturalOrder.h"

namespace lumgraph {

namespace {

std::string Place(int layer) {
    if (layer == 0) return "active";
    // The sign of the layer gives the side and its size the distance, so -2 reads "incoming, 2
    // steps".
    const int steps = std::abs(layer);
    return std::string(layer < 0 ? "incoming, " : "outgoing, ") + std::to_string(steps) +
           (steps == 1 ? " step" : " steps");
}

}  // namespace

std::vector<NeighbourhoodLine> NeighbourhoodLines(AppModel& model) {
    struct Entry {
        int layer;
        std::string name;
        NeighbourhoodLine line;
    };
    std::vector<Entry> entries;
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    for (const auto& node : nodes) {
        const int layer = model.LayerOf(node);
        if (const AppObject_var summary = model.SummaryOf(node)) {
            QORListValQORUnicodeString more;  // "+N more"
            model.GetNodeTexts(QORIMdgNode_var(node), more);
            const std::string& owner = summary->Source().lines.front();
            // A summary sorts by its owner's name and carries no object index, which is how the
            // sort below tells it from an object.
            entries.push_back({layer,
                               owner,
                               {std::nullopt, more[1].Utf8() + ": " + (summary->Side() == 0 ? "incoming" : "outgoing") +
                                                  " of " + owner}});
            continue;
        }
        const std::optional<std::size_t> index = model.IndexOf(node);
        if (!index) continue;
        const SourceObject& object = model.Store().Object(*index);
        const std::string& name = object.lines.front();
        const std::string kind = object.kind.empty() ? "" : " (" + object.kind + ")";
        entries.push_back({layer, name, {index, name + kind + ": " + Place(layer)}});
    }
    // Entries equal in layer, kind and name keep the order in which the model listed them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        // A summary after the nodes of its band.
        if (a.line.object.has_value() != b.line.object.has_value()) return a.line.object.has_value();
        return NaturalLess(a.name, b.name);
    });
    std::vector<NeighbourhoodLine> lines;
    lines.reserve(entries.size());
    for (Entry& entry : entries) lines.push_back(std::move(entry.line));
    return lines;
}

}  // namespace lumgraph
