// Which entries of a journal name objects that a graph does not hold.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "module/RecordIds.h"
#include "sources/MemoryStore.h"
#include "sources/Sources.h"

namespace {

// Entries keep the order of the ids, so an entry's index in the journal is the id's index in the
// list, and the cases below can state it directly. Times start at 0 and step by 1000: three ids
// get 0, 1000 and 2000.
QORJournal JournalOn(const std::vector<std::string>& ids) {
    QORJournal journal;
    std::int64_t time = 0;
    for (const std::string& id : ids) {
        journal.Append(QORJournalEntry{time, "OnClick", QORUnicodeString(id.c_str()), QORUnicodeString()});
        time += 1000;
    }
    return journal;
}

TEST(RecordIds, TheFirstEntryOnAnObjectTheGraphDoesNotHoldIsFound) {
    // p12's first line is "Pump 12": that is what the view records.
    lumgraph::MemoryStore graph(
        std::make_shared<const lumgraph::SourceGraph>(lumgraph::LoadJsonText(
            R"({"nodes": [{"id": "p12", "lines": ["Pump 12", "Type B"]}, {"id": "v3", "lines": ["Valve 3"]}]})",
            "g.json")),
        "g.json");
    // Object 0 is p12, the node listed first. The checks after the loop pin its record id, so the
    // summary ids the table builds from it name an object the graph holds.
    const lumgraph::SourceObject pump = graph.Object(0);
    const struct {
        const char* what;
        std::vector<std::string> ids;
        // Zero-based index of the first entry naming an object that is not there, or nullopt. For
        // Pump 12, Tank 3, Valve 9 it is 1: the search stops before Valve 9.
        std::optional<std::size_t> missing;
    } cases[] = {
        {"every object is there", {"Pump 12", "Valve 3", "Pump 12"}, std::nullopt},
        {"a click on the background names nothing", {"", "Valve 3"}, std::nullopt},
        {"summaries of either side",
         {lumgraph::SummaryRecordId(0, pump), lumgraph::SummaryRecordId(1, pump)},
         std::nullopt},
        {"the first missing of two", {"Pump 12", "Tank 3", "Valve 9"}, 1},
        {"an id is not what the view records", {"p12"}, 0},
        {"a summary of a missing object", {"Valve 3", "more outgoing of Tank 3"}, 1},
        {"a summary's words alone", {"more incoming of "}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.missing, lumgraph::FirstEntryNotInGraph(JournalOn(c.ids), graph));
    }
    EXPECT_EQ("Pump 12", lumgraph::ObjectRecordId(pump));
    // Side 0 is the incoming summary, side 1 the outgoing one.
    EXPECT_EQ("more incoming of Pump 12", lumgraph::SummaryRecordId(0, pump));
    EXPECT_EQ("more outgoing of Pump 12", lumgraph::SummaryRecordId(1, pump));
}

}  // namespace
