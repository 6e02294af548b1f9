/*
 * Resolves typed text to one object or to a list of candidates by trying ever looser lookups in
 * the store: exact name, then prefix, then substring. The first lookup that yields anything
 * decides the result, so a substring hit is never mixed with prefix hits. Text that trims to
 * nothing returns an empty match before the store is asked.
 */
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
    // std::equal reads as many characters of name as prefix has, so a longer prefix must be
    // refused first.
    if (prefix.size() > name.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

NameMatch MatchTypedName(GraphStore& store, std::string_view typed) {
    const std::string_view name = Trimmed(typed);
    NameMatch match;
    if (name.empty()) return match;
    if ((match.object = store.FindByName(name))) return match;
    for (const bool containing : {false, true}) {
        // Asking for one line past the limit shows that there are more without fetching them all:
        // 101 lines set `more`, and the last is dropped.
        std::vector<std::string> lines = containing ? store.NamesContaining(name, kCandidateLimit + 1)
                                                    : store.NamesStartingWith(name, kCandidateLimit + 1);
        if (lines.empty()) continue;
        if (lines.size() == 1) {
            match.object = store.FindByFirstLine(lines.front());
            return match;
        }
        match.more = lines.size() > kCandidateLimit;
        if (match.more) lines.pop_back();
        match.candidates = std::move(lines);
        match.containing = containing;
        return match;
    }
    return match;
}

}  // namespace lumgraph
