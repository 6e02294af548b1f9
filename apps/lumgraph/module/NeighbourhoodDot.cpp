#include "NeighbourhoodDot.h"

#include <graphviz/cgraph.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "AppModel.h"

namespace lumgraph {

namespace {

// A label as DOT escapes it: a backslash and "n" end a line, two backslashes are one.
std::string Label(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\\n";
        for (const char c : lines[i]) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return text;
}

void Set(void* object, const char* name, const std::string& value) {
    agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()), const_cast<char*>(""));
}

}  // namespace

std::string NeighbourhoodDot(AppModel& model) {
    GraphStore& store = model.Store();
    std::set<std::size_t> shown;
    QORListValQORBaseUnknown_var nodes;
    model.GetNodes(nodes);
    for (const auto& entry : nodes) {
        if (const auto index = model.IndexOf(entry)) shown.insert(*index);
    }
    // cgraph quotes and escapes the names and labels as DOT needs.
    const std::unique_ptr<Agraph_t, int (*)(Agraph_t*)> dot(
        agopen(const_cast<char*>("neighbourhood"), Agdirected, nullptr), &agclose);
    std::map<std::size_t, Agnode_t*> made;
    for (const std::size_t index : shown) {
        const SourceObject& object = store.Object(index);
        made[index] = agnode(dot.get(), const_cast<char*>(object.id.c_str()), 1);
        Set(made[index], "label", Label(object.lines));
    }
    const std::vector<std::size_t> objects(shown.begin(), shown.end());
    std::vector<SourceLink> links = store.LinksAmong(objects);
    // By object, then in link order, as the objects list them.
    std::stable_sort(links.begin(), links.end(),
                     [](const SourceLink& a, const SourceLink& b) { return a.from < b.from; });
    for (const SourceLink& link : links) {
        // Unnamed, in a graph that is not strict: several links between one
        // pair stay several.
        Agedge_t* edge = agedge(dot.get(), made.at(link.from), made.at(link.to), nullptr, 1);
        if (!link.name.empty()) Set(edge, "label", Label({link.name}));
    }
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) throw std::runtime_error("no memory for the neighbourhood's DOT text");
    const int written = agwrite(dot.get(), out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    if (written != 0) throw std::runtime_error("cgraph could not write the neighbourhood");
    return text;
}

}  // namespace lumgraph
