#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "QORJournalEntry.h"
#include "QORPlatformExport.h"

// A list of recorded user actions that can be written to and read from text.
//
// Format (UTF-8, lines end with LF):
//   line 1:  QORJournal 1
//   then one line per entry: time, name, record id and extra, tab-separated
// The time is a decimal count of milliseconds, never smaller than the
// previous entry's; the name is not empty. In the three text fields a
// backslash, tab, line feed and carriage return are written as `\\`, `\t`,
// `\n` and `\r`; every other character stands for itself, and no other backslash
// pair is allowed.
class QOR_PLATFORM_EXPORT QORJournal {
public:
    // Adds entry at the end.
    void Append(const QORJournalEntry& entry) { _Entries.push_back(entry); }
    // The entries in the order appended (or read).
    const std::vector<QORJournalEntry>& GetEntries() const { return _Entries; }
    // The number of entries.
    int Size() const { return static_cast<int>(_Entries.size()); }
    // Drops every entry.
    void Clear() { _Entries.clear(); }

    // Writes the header line and every entry in the format above.
    void Write(std::ostream& out) const;
    // Replaces the entries with those read. On a broken text gives false, a
    // message "line N: what is wrong" in error, and leaves the entries as
    // they were.
    bool Read(std::istream& in, std::string& error);

    //@{
    // On failure each gives false and a message that starts with path and
    // says why: the system's reason when the file cannot be opened, the
    // line and what is wrong with it when its text is broken.
    bool Save(const std::string& path, std::string& error) const;
    bool Load(const std::string& path, std::string& error);
    //@}

private:
    std::vector<QORJournalEntry> _Entries;
};
