#include "SqlStore.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "CaseVariants.h"
#include "NameKeys.h"
#include "ObjectColumns.h"
#include "sources/ClosestNames.h"
#include "sources/NamePattern.h"
#include "sources/NaturalOrder.h"

namespace lumgraph {

namespace {

// At most this many names that start with a prefix are read and sorted
// here; more are read in natural order from the name keys.
constexpr std::size_t kFewNames = 256;
// An object with more links on a side than this many times the objects
// asked about has its links to them probed one by one instead of read.
constexpr std::size_t kProbeFactor = 4;
// A page of neighbours up to this long is read as objects too (a view shows
// what it pages through); a longer list is not kept unless asked for.
constexpr std::size_t kKeptPage = 256;

std::int64_t AsLimit(std::size_t count) {
    return count == 0 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(count);
}

std::int64_t AsInteger(std::size_t value) { return static_cast<std::int64_t>(value); }

std::vector<std::int64_t> AsIntegers(std::span<const std::size_t> values) {
    return std::vector<std::int64_t>(values.begin(), values.end());
}

void SortNaturally(std::vector<std::string>& names, std::size_t limit) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (limit != 0 && names.size() > limit) names.resize(limit);
}

}  // namespace

SqlStore::SqlStore(std::unique_ptr<SqlConnection> connection, std::string name)
    : _Connection(std::move(connection)), _Name(std::move(name)) {
    ReadMeta();
    _ObjectCount = MetaCount(_Meta, "objects");
}

void SqlStore::Run(Statement statement, const std::vector<SqlValue>& parameters, const RowReader& read) {
    _Connection->Run(statement, parameters, read);
}

void SqlStore::ReadMeta() {
    bool found = false;
    Run(Statement::HasMeta, {std::string("lumgraph_meta")}, [&](const SqlRow&) { found = true; });
    if (!found) throw StoreError(_Name + ": not a lumgraph store (it has no lumgraph_meta table)");
    StoreMeta meta;
    Run(Statement::Meta, {}, [&](const SqlRow& row) { meta[row.Text(0)] = row.Text(1); });
    CheckStoreMeta(meta, _Name);
    _Meta = std::move(meta);
}

void SqlStore::Refresh() {
    // What was read stays at hand until it is read again: a window keeps
    // showing it while the store does not answer.
    for (auto& [index, object] : _Objects) _Read.insert_or_assign(index, std::move(object));
    _Objects.clear();
    _Connection->Renew();
    ReadMeta();
    _Changed = MetaCount(_Meta, "objects") != _ObjectCount;
}

std::string SqlStore::Direction() {
    const auto direction = _Meta.find("direction");
    return direction == _Meta.end() ? std::string() : direction->second;
}

const StoredObject& SqlStore::Stored(std::size_t index) {
    if (index >= _ObjectCount) {
        throw std::out_of_range(_Name + ": no object numbered " + std::to_string(index) + " (the store has " +
                                std::to_string(_ObjectCount) + ")");
    }
    const auto kept = _Objects.find(index);
    if (kept != _Objects.end()) return kept->second;
    std::optional<StoredObject> read;
    try {
        Run(Statement::Object, {AsInteger(index)}, [&](const SqlRow& row) { read = ReadStoredObject(row); });
    } catch (const StoreError&) {
        if (const auto before = _Read.find(index); before != _Read.end()) return before->second;
        throw;
    }
    if (!read) throw StoreError(_Name + ": object " + std::to_string(index) + " is no longer in the store");
    _Read.erase(index);
    return _Objects.emplace(index, std::move(*read)).first->second;
}

void SqlStore::Keep(std::span<const std::size_t> objects) {
    std::vector<std::int64_t> missing;
    for (const std::size_t object : objects) {
        if (object < _ObjectCount && !_Objects.count(object)) missing.push_back(AsInteger(object));
    }
    if (missing.empty()) return;
    Run(Statement::Objects, {std::move(missing)},
        [&](const SqlRow& row) { _Objects.emplace(NumberOf(row), ReadStoredObject(row)); });
}

std::vector<SqlValue> SqlStore::FilterValues(const ObjectFilter& filter) const {
    SqlValue spared = nullptr;
    if (filter.spared) spared = AsInteger(*filter.spared);
    SqlValue pattern = nullptr;
    if (!filter.pattern.empty()) pattern = _Connection->Dialect().Pattern(filter.pattern);
    return {spared, AsIntegers(std::vector<std::size_t>(filter.objects.begin(), filter.objects.end())),
            std::vector<std::string>(filter.kinds.begin(), filter.kinds.end()), pattern};
}

std::vector<std::size_t> SqlStore::Neighbours(std::size_t object, int side, const ObjectFilter& filter,
                                              std::size_t offset, std::size_t count) {
    Stored(object);
    std::vector<SqlValue> parameters{AsInteger(object), AsInteger(_ObjectCount), AsLimit(count), AsInteger(offset)};
    Statement statement = side == 0 ? Statement::IncomingPage : Statement::OutgoingPage;
    if (!filter.HidesNothing()) {
        statement = side == 0 ? Statement::IncomingPageFiltered : Statement::OutgoingPageFiltered;
        for (SqlValue& value : FilterValues(filter)) parameters.push_back(std::move(value));
    }
    std::vector<std::size_t> neighbours;
    Run(statement, parameters,
        [&](const SqlRow& row) { neighbours.push_back(static_cast<std::size_t>(row.Integer(1))); });
    // What is shown of a neighbour is asked for next: one query for the page
    // instead of one per object.
    if (neighbours.size() <= kKeptPage) Keep(neighbours);
    return neighbours;
}

std::size_t SqlStore::NeighbourCount(std::size_t object, int side, const ObjectFilter& filter) {
    const StoredObject& stored = Stored(object);
    if (filter.HidesNothing() && !_Changed) return side == 0 ? stored.inCount : stored.outCount;
    std::vector<SqlValue> parameters{AsInteger(object), AsInteger(_ObjectCount)};
    for (SqlValue& value : FilterValues(filter)) parameters.push_back(std::move(value));
    std::size_t count = 0;
    Run(side == 0 ? Statement::IncomingCountFiltered : Statement::OutgoingCountFiltered, parameters,
        [&](const SqlRow& row) { count = static_cast<std::size_t>(row.Integer(0)); });
    return count;
}

// A link between two of the objects leaves one of them: the links of those
// with few are read whole and kept where they reach the others; a hub's are
// probed for each of the others by its rank, an index lookup each, so that
// its thousands of other links are not read.
std::vector<SourceLink> SqlStore::LinksAmong(std::span<const std::size_t> objects) {
    if (objects.empty()) return {};
    Keep(objects);
    std::vector<std::int64_t> read;
    std::vector<std::int64_t> probed;
    std::vector<std::int64_t> ranks;
    for (const std::size_t object : objects) {
        const StoredObject& stored = Stored(object);
        (stored.outLinks > kProbeFactor * objects.size() ? probed : read).push_back(AsInteger(object));
        ranks.push_back(static_cast<std::int64_t>(stored.rank));
    }
    std::vector<std::pair<std::size_t, SourceLink>> links;
    const RowReader keep = [&](const SqlRow& row) {
        links.emplace_back(static_cast<std::size_t>(row.Integer(0)),
                           SourceLink{static_cast<std::size_t>(row.Integer(1)),
                                      static_cast<std::size_t>(row.Integer(2)), row.Text(3)});
    };
    if (!read.empty()) Run(Statement::LinksFromAmong, {std::move(read), AsIntegers(objects)}, keep);
    if (!probed.empty()) Run(Statement::LinksProbed, {std::move(probed), std::move(ranks)}, keep);
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SourceLink> among;
    among.reserve(links.size());
    for (auto& link : links) among.push_back(std::move(link.second));
    return among;
}

std::optional<std::size_t> SqlStore::FindById(std::string_view id) {
    std::optional<std::size_t> found;
    Run(Statement::FindById, {std::string(id), AsInteger(_ObjectCount)},
        [&](const SqlRow& row) { found = NumberOf(row); });
    return found;
}

std::optional<std::size_t> SqlStore::FindByFirstLine(std::string_view line) {
    std::optional<std::size_t> found;
    Run(Statement::FindByKey, {SqlBytes{NaturalKey(line)}, AsInteger(_ObjectCount)},
        [&](const SqlRow& row) { found = NumberOf(row); });
    return found;
}

void SqlStore::AppendNamesOfKeys(Statement statement, const std::vector<SqlValue>& parameters,
                                 std::vector<std::string>& names) {
    Run(statement, parameters, [&](const SqlRow& row) { names.push_back(NameOfNaturalKey(row.Text(0))); });
}

std::vector<std::string> SqlStore::NamesStartingWith(std::string_view prefix, std::size_t limit) {
    const std::string folded = FoldedName(prefix);
    if (folded.empty()) return NamesContaining("", limit);
    if (const std::optional<std::string> after = TextAfterPrefix(folded)) {
        const std::size_t few = limit == 0 ? 0 : std::max(kFewNames, limit);
        std::vector<std::string> names;
        Run(Statement::NamesInFoldedRange, {folded, *after, AsInteger(_ObjectCount), AsLimit(few)},
            [&](const SqlRow& row) { names.push_back(row.Text(0)); });
        if (few == 0 || names.size() < few) {
            SortNaturally(names, limit);
            return names;
        }
    }
    return NamesByVariants(folded, limit);
}

// Names that start with folded start with a variant of its part before any
// digit (CaseVariants.h), and the variants' order, byte by byte, is their
// names' natural order: they first differ at a letter. Each variant that
// some name starts with is found by one probe of the keys and read as one
// range of them, in natural order.
std::vector<std::string> SqlStore::NamesByVariants(const std::string& folded, std::size_t limit) {
    const std::size_t digit = folded.find_first_of("0123456789");
    const std::string lead = folded.substr(0, digit);
    // A digit after the lead begins a run, whose keys start with '0'.
    const std::string run = digit == std::string::npos ? "" : "0";
    std::vector<std::string> names;
    std::optional<std::string> variant = LeastVariantFrom(lead, "");
    while (variant && (limit == 0 || names.size() < limit)) {
        std::optional<std::string> key;
        Run(Statement::FirstKeyFrom, {SqlBytes{NaturalKeyStart(*variant) + run}, AsInteger(_ObjectCount)},
            [&](const SqlRow& row) { key = row.Text(0); });
        if (!key) break;
        const std::string name = NameOfNaturalKey(*key);
        const std::string start = name.substr(0, lead.size());
        if (start.size() < lead.size() || FoldedName(start) != lead) {
            variant = LeastVariantFrom(lead, name);
            continue;
        }
        const std::string from = NaturalKeyStart(start) + run;
        // Keys of UTF-8 names never end in 0xFF, which has no byte after it.
        const std::string to = BytesAfterPrefix(from).value_or(from + std::string(8, '\xFF'));
        AppendNamesOfKeys(Statement::KeysInGroup,
                          {SqlBytes{from}, SqlBytes{to}, AsInteger(CharacterCount(folded)), folded,
                           AsInteger(_ObjectCount), AsLimit(limit == 0 ? 0 : limit - names.size())},
                          names);
        variant = LeastVariantFrom(lead, start + '\0');
    }
    return names;
}

std::vector<std::string> SqlStore::NamesContaining(std::string_view text, std::size_t limit) {
    std::vector<std::string> names;
    AppendNamesOfKeys(Statement::KeysContaining, {FoldedName(text), AsInteger(_ObjectCount), AsLimit(limit)}, names);
    return names;
}

// Every id and first line is measured: the names nearest are kept as they
// come, and only those few are looked up again.
std::vector<std::string> SqlStore::ClosestNames(std::string_view name, std::size_t count) {
    struct Candidate {
        std::size_t distance;
        std::size_t index;
        std::string id;
        std::string firstLine;
        bool operator<(const Candidate& other) const {
            return distance != other.distance ? distance < other.distance : index < other.index;
        }
    };
    std::priority_queue<Candidate> nearest;
    if (count == 0) return {};
    Run(Statement::IdsAndNames, {AsInteger(_ObjectCount)}, [&](const SqlRow& row) {
        std::string id = row.Text(1);
        std::string firstLine = row.Text(2);
        const std::size_t distance = std::min(NameDistance(name, id), NameDistance(name, firstLine));
        Candidate candidate{distance, NumberOf(row), std::move(id), std::move(firstLine)};
        if (nearest.size() < count) {
            nearest.push(std::move(candidate));
        } else if (candidate < nearest.top()) {
            nearest.pop();
            nearest.push(std::move(candidate));
        }
    });
    std::vector<Candidate> kept;
    for (; !nearest.empty(); nearest.pop()) kept.push_back(nearest.top());
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> names;
    for (const Candidate& candidate : kept) {
        names.push_back(FindByName(candidate.firstLine) == candidate.index ? candidate.firstLine : candidate.id);
    }
    return names;
}

std::vector<std::string> SqlStore::Kinds() {
    std::vector<std::string> kinds;
    Run(Statement::Kinds, {}, [&](const SqlRow& row) { kinds.push_back(row.Text(0)); });
    return kinds;
}

std::size_t SqlStore::HiddenOfKinds(const std::set<std::string>& kinds) {
    if (kinds.empty()) return 0;
    std::size_t hidden = 0;
    if (_Changed) {
        Run(Statement::CountOfKinds, {std::vector<std::string>(kinds.begin(), kinds.end()), AsInteger(_ObjectCount)},
            [&](const SqlRow& row) { hidden = static_cast<std::size_t>(row.Integer(0)); });
    } else {
        Run(Statement::Kinds, {}, [&](const SqlRow& row) {
            if (kinds.count(row.Text(0))) hidden += static_cast<std::size_t>(row.Integer(1));
        });
    }
    return hidden;
}

// The objects of the kinds, those the pattern hides of the other kinds, the
// single objects neither hides, and the spared one not.
std::size_t SqlStore::HiddenCount(const ObjectFilter& filter) {
    if (filter.HidesNothing()) return 0;
    std::size_t hidden = HiddenOfKinds(filter.kinds);
    const std::vector<std::string> kinds(filter.kinds.begin(), filter.kinds.end());
    if (!filter.pattern.empty()) {
        Run(Statement::CountMatching, {_Connection->Dialect().Pattern(filter.pattern), kinds, AsInteger(_ObjectCount)},
            [&](const SqlRow& row) { hidden += static_cast<std::size_t>(row.Integer(0)); });
    }
    ObjectFilter byKindAndPattern{filter.kinds, filter.pattern, {}, std::nullopt};
    const std::vector<std::size_t> singles(filter.objects.begin(), filter.objects.end());
    Keep(singles);
    for (const std::size_t object : singles) {
        if (object < _ObjectCount && !byKindAndPattern.Hides(object, Object(object))) ++hidden;
    }
    if (filter.spared && *filter.spared < _ObjectCount) {
        ObjectFilter unspared = filter;
        unspared.spared.reset();
        if (unspared.Hides(*filter.spared, Object(*filter.spared))) --hidden;
    }
    return hidden;
}

SourceGraph SqlStore::ReadWhole() {
    SourceGraphBuilder builder;
    Run(Statement::AllObjects, {AsInteger(_ObjectCount)}, [&](const SqlRow& row) {
        const std::size_t number = NumberOf(row);
        if (number != builder.ObjectCount()) {
            throw StoreError(_Name + ": object " + std::to_string(builder.ObjectCount()) + " is missing");
        }
        SourceObject object = ReadStoredObject(row).object;
        const std::string id = object.id;
        if (!builder.AddObject(std::move(object))) throw StoreError(_Name + ": two objects have the id \"" + id + "\"");
    });
    Run(Statement::AllLinks, {AsInteger(builder.ObjectCount())}, [&](const SqlRow& row) {
        builder.AddLink(static_cast<std::size_t>(row.Integer(1)), static_cast<std::size_t>(row.Integer(2)),
                        row.Text(3));
    });
    builder.SetDirection(Direction());
    return std::move(builder).Build();
}

}  // namespace lumgraph
