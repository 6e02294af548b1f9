#pragma once

#include <cstdint>
#include <string>

#include "QORUnicodeString.h"

// One recorded user action.
struct QORJournalEntry {
    std::int64_t TimeMs = 0;    // since the recording started
    std::string Name;           // the action, e.g. "OnClick"
    QORUnicodeString RecordId;  // the object acted on, as the view names it
    QORUnicodeString Extra;     // anything else worth keeping, e.g. a tooltip's text

    // Equal when all four fields are.
    friend bool operator==(const QORJournalEntry&, const QORJournalEntry&) = default;
};
