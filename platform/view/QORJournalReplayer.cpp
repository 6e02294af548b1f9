#include "QORJournalReplayer.h"

#include "QORViewBase.h"

HRESULT QORJournalReplayer::ReplayEntry(const QORJournalEntry& entry) {
    return _View.Replay(entry.Name.c_str(), _View.GetReplayObject(entry.RecordId));
}

int QORJournalReplayer::ReplayAll(const QORJournal& journal) {
    // A copy: replaying may record into the very journal being played.
    const std::vector<QORJournalEntry> entries = journal.GetEntries();
    int failed = 0;
    for (const QORJournalEntry& entry : entries) failed += FAILED(ReplayEntry(entry)) ? 1 : 0;
    return failed;
}
