#include "NameSearch.h"

#include <algorithm>
#include <cctype>

#include "sources/NaturalOrder.h"

namespace lumgraph {

std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
    if (prefix.size() > name.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::vector<std::string> NamesStartingWith(const SourceGraph& graph, std::string_view prefix) {
    std::vector<std::string> names;
    for (const SourceObject& object : graph.Objects()) {
        if (StartsWithIgnoringCase(object.lines.front(), prefix)) names.push_back(object.lines.front());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    return names;
}

NameMatch MatchTypedName(const SourceGraph& graph, std::string_view typed) {
    const std::string_view name = Trimmed(typed);
    NameMatch match;
    if (name.empty()) return match;
    if ((match.object = graph.FindByName(name))) return match;
    std::optional<std::size_t> only;
    std::size_t count = 0;
    for (std::size_t index = 0; index < graph.Objects().size(); ++index) {
        if (!StartsWithIgnoringCase(graph.Object(index).lines.front(), name)) continue;
        only = index;
        ++count;
    }
    if (count == 1) {
        match.object = only;
    } else if (count > 1) {
        match.candidates = NamesStartingWith(graph, name);
    }
    return match;
}

}  // namespace lumgraph
