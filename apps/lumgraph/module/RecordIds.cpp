/*
 * Makes record ids from first lines and checks a journal's ids by taking the same construction
 * apart. Both directions share one table of prefixes, so a changed prefix stays consistent between
 * them, but ids recorded with the old one are no longer recognised.
 */
#include "RecordIds.h"

#include <string_view>
#include <unordered_set>

namespace lumgraph {

namespace {
constexpr std::string_view kSummaryPrefixes[] = {"more incoming of ", "more outgoing of "};
}  // namespace

std::string ObjectRecordId(const SourceObject& object) { return object.lines.front(); }

std::string SummaryRecordId(int side, const SourceObject& owner) {
    return std::string(kSummaryPrefixes[side == 0 ? 0 : 1]) + ObjectRecordId(owner);
}

std::optional<std::size_t> FirstEntryNotInGraph(const QORJournal& journal, GraphStore& store) {
    const auto named = [&](std::string_view id) {
        // The whole id is tried first, so an object whose own first line begins with a summary
        // prefix is still found.
        if (store.FindByFirstLine(id)) return true;
        for (const std::string_view prefix : kSummaryPrefixes) {
            if (id.starts_with(prefix) && store.FindByFirstLine(id.substr(prefix.size()))) return true;
        }
        return false;
    };
    const std::vector<QORJournalEntry>& entries = journal.GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view id = entries[i].RecordId.ConvertToChar();
        if (!id.empty() && !named(id)) return i;
    }
    return std::nullopt;
}

}  // namespace lumgraph
