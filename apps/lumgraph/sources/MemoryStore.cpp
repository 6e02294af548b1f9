/*
 * Answers queries about neighbours, links and names by scanning a graph held in memory, with no
 * index or cache of its own. Neighbours and NeighbourCount both build on Distinct, so the count
 * equals the length of the unpaged list for the same filter. The two name searches share
 * NamesWhere and differ only in the test they pass. Names here are first lines, so an object needs
 * at least one line.
 */
#include "MemoryStore.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "NaturalOrder.h"

namespace lumgraph {

namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(char a, char b) { return Folded(a) == Folded(b); }

bool StartsWith(std::string_view name, std::string_view prefix) {
    // The size test comes first because std::equal reads as many characters of name as prefix has.
    return prefix.size() <= name.size() && std::equal(prefix.begin(), prefix.end(), name.begin(), SameIgnoringCase);
}

// Every name contains the empty text, an empty name too.
bool Contains(std::string_view name, std::string_view text) {
    // For an empty text std::search returns begin, which in an empty name is also end and would
    // read as not found.
    return text.empty() ||
           std::search(name.begin(), name.end(), text.begin(), text.end(), SameIgnoringCase) != name.end();
}

}  // namespace

MemoryStore::MemoryStore(std::shared_ptr<const SourceGraph> graph, std::string name)
    : _Graph(std::move(graph)), _Name(std::move(name)) {}

std::vector<std::size_t> MemoryStore::Distinct(std::size_t object, int side, const ObjectFilter& filter) const {
    // Side 0 follows links back to their from ends; any other value follows them on to their to
    // ends.
    const auto links = side == 0 ? _Graph->Incoming(object) : _Graph->Outgoing(object);
    std::vector<std::size_t> others;
    others.reserve(links.size());
    for (const std::size_t link : links) {
        const std::size_t other = side == 0 ? _Graph->Link(link).from : _Graph->Link(link).to;
        if (!filter.Hides(other, _Graph->Object(other))) others.push_back(other);
    }
    // Sorting puts repeats side by side for unique: links to 7, 5 and 7 leave 5 and 7.
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    return others;
}

std::vector<std::size_t> MemoryStore::Neighbours(std::size_t object, int side, const ObjectFilter& filter,
                                                 std::size_t offset, std::size_t count) {
    std::vector<std::size_t> others = Distinct(object, side, filter);
    // Counts links both ways, parallel ones and those to hidden objects too, so the filter does
    // not change how two neighbours rank.
    const auto degree = [&](std::size_t o) { return _Graph->Incoming(o).size() + _Graph->Outgoing(o).size(); };
    // Neighbours equal in degree and first line keep the number order Distinct gave, so successive
    // pages neither repeat nor skip one.
    std::stable_sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) {
        const std::size_t da = degree(a);
        const std::size_t db = degree(b);
        if (da != db) return da > db;
        return NaturalLess(_Graph->Object(a).lines.front(), _Graph->Object(b).lines.front());
    });
    // An offset past the end gives an empty page, and a count of 0 means no limit.
    others.erase(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(std::min(offset, others.size())));
    if (count != 0 && others.size() > count) others.resize(count);
    return others;
}

std::size_t MemoryStore::NeighbourCount(std::size_t object, int side, const ObjectFilter& filter) {
    return Distinct(object, side, filter).size();
}

std::vector<SourceLink> MemoryStore::LinksAmong(std::span<const std::size_t> objects) {
    const std::unordered_set<std::size_t> among(objects.begin(), objects.end());
    std::vector<std::size_t> links;
    for (const std::size_t object : objects) {
        // Looking at outgoing links alone finds each link once, provided objects holds no number
        // twice.
        for (const std::size_t link : _Graph->Outgoing(object)) {
            if (among.count(_Graph->Link(link).to)) links.push_back(link);
        }
    }
    std::sort(links.begin(), links.end());
    std::vector<SourceLink> found;
    found.reserve(links.size());
    for (const std::size_t link : links) found.push_back(_Graph->Link(link));
    return found;
}

std::optional<std::size_t> MemoryStore::FindByFirstLine(std::string_view line) {
    const std::vector<SourceObject>& objects = _Graph->Objects();
    for (std::size_t index = 0; index < objects.size(); ++index) {
        if (objects[index].lines.front() == line) return index;
    }
    return std::nullopt;
}

std::vector<std::string> MemoryStore::NamesWhere(std::size_t limit, bool (*keeps)(std::string_view, std::string_view),
                                                 std::string_view text) const {
    // The views point into the graph's own strings, so duplicates are dropped before any text is
    // copied.
    std::set<std::string_view> lines;
    for (const SourceObject& object : _Graph->Objects()) {
        if (keeps(object.lines.front(), text)) lines.insert(object.lines.front());
    }
    std::vector<std::string> names(lines.begin(), lines.end());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    // Cut only after sorting, so that limit keeps the first names in natural order, "n2" before
    // "n10".
    if (limit != 0 && names.size() > limit) names.resize(limit);
    return names;
}

std::vector<std::string> MemoryStore::NamesStartingWith(std::string_view prefix, std::size_t limit) {
    return NamesWhere(limit, StartsWith, prefix);
}

std::vector<std::string> MemoryStore::NamesContaining(std::string_view text, std::size_t limit) {
    return NamesWhere(limit, Contains, text);
}

std::vector<std::string> MemoryStore::Kinds() {
    std::set<std::string> kinds;
    for (const SourceObject& object : _Graph->Objects()) kinds.insert(object.kind);
    return {kinds.begin(), kinds.end()};
}

std::size_t MemoryStore::HiddenCount(const ObjectFilter& filter) {
    if (filter.HidesNothing()) return 0;
    std::size_t hidden = 0;
    const std::vector<SourceObject>& objects = _Graph->Objects();
    for (std::size_t index = 0; index < objects.size(); ++index) hidden += filter.Hides(index, objects[index]) ? 1 : 0;
    return hidden;
}

}  // namespace lumgraph
