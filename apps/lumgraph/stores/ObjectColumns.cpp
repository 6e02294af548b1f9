/*
 * Turns a graph object into the values of its table row, and a row back into an object. Both
 * directions go by position alone: the writer's vector follows kImportedObjectColumns, while the
 * reader takes fixed column numbers from its query. The two orders part after the shape, where an
 * import writes two keys made from the name and the reader expects link counts and a rank, so a
 * new column has to be fitted into each order separately.
 */
#include "ObjectColumns.h"

#include <nlohmann/json.hpp>

#include "NameKeys.h"
#include "sources/GraphStore.h"

namespace lumgraph {

const char* const kImportedObjectColumns =
    "number, id, name, more_lines, kind, tooltip, width, height, x, y, shape, folded, nkey";

namespace {

std::optional<double> OptionalReal(const SqlRow& row, int column) {
    if (row.IsNull(column)) return std::nullopt;
    return row.Real(column);
}

SqlValue RealOrNull(const std::optional<double>& value) {
    if (!value) return nullptr;
    return *value;
}

}  // namespace

std::size_t NumberOf(const SqlRow& row) { return static_cast<std::size_t>(row.Integer(0)); }

StoredObject ReadStoredObject(const SqlRow& row) {
    StoredObject stored;
    SourceObject& object = stored.object;
    object.id = row.Text(1);
    object.lines.push_back(row.Text(2));
    // NULL means the object has one line, so there is no array to parse.
    if (!row.IsNull(3)) {
        for (const auto& line : nlohmann::json::parse(row.Text(3))) object.lines.push_back(line.get<std::string>());
    }
    object.kind = row.Text(4);
    object.tooltip = row.Text(5);
    object.width = OptionalReal(row, 6);
    object.height = OptionalReal(row, 7);
    // A position needs both coordinates; if either is NULL the object has none.
    if (!row.IsNull(8) && !row.IsNull(9)) object.position = std::make_pair(row.Real(8), row.Real(9));
    object.shape = row.Text(10);
    stored.inLinks = static_cast<std::uint64_t>(row.Integer(11));
    stored.outLinks = static_cast<std::uint64_t>(row.Integer(12));
    stored.inCount = static_cast<std::uint64_t>(row.Integer(13));
    stored.outCount = static_cast<std::uint64_t>(row.Integer(14));
    stored.rank = static_cast<std::uint64_t>(row.Integer(15));
    return stored;
}

std::vector<SqlValue> ImportedObjectValues(std::size_t number, const SourceObject& object, const std::string& store) {
    // Lines a, b, c give the name a and the array ["b","c"]; no lines and the id n7 give the name
    // n7 and NULL.
    const std::vector<std::string> lines = object.lines.empty() ? std::vector<std::string>{object.id} : object.lines;
    SqlValue moreLines = nullptr;
    if (lines.size() > 1) {
        try {
            moreLines = nlohmann::json(std::vector<std::string>(lines.begin() + 1, lines.end())).dump();
        } catch (const nlohmann::json::exception&) {
            throw StoreError(store + ": object \"" + object.id + "\": its text lines are not UTF-8");
        }
    }
    // The folded name and the natural key are both made from this first line only.
    const std::string& name = lines.front();
    return {static_cast<std::int64_t>(number),
            object.id,
            name,
            std::move(moreLines),
            object.kind,
            object.tooltip,
            RealOrNull(object.width),
            RealOrNull(object.height),
            RealOrNull(object.position ? std::optional<double>(object.position->first) : std::nullopt),
            RealOrNull(object.position ? std::optional<double>(object.position->second) : std::nullopt),
            object.shape,
            FoldedName(name),
            SqlBytes{NaturalKey(name)}};
}

}  // namespace lumgraph
