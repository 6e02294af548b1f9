#pragma once

#include "QORHResult.h"
#include "QORJournal.h"
#include "QORPlatformExport.h"

class QORViewBase;

// Plays recorded actions back into a view: each entry's object is found with
// the view's GetReplayObject(record id) (null when nothing matches) and given
// with the entry's name to the view's Replay. Entries play at once, in order;
// their times are not waited for.
class QOR_PLATFORM_EXPORT QORJournalReplayer {
public:
    // The view must outlive the replayer.
    explicit QORJournalReplayer(QORViewBase& view) : _View(view) {}

    // Plays one entry; gives what the view's Replay gave.
    HRESULT ReplayEntry(const QORJournalEntry& entry);
    // Gives how many entries the view failed to replay.
    int ReplayAll(const QORJournal& journal);

private:
    QORViewBase& _View;
};
