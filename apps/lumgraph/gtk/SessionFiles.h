#pragma once

#include <gtk/gtk.h>

#include <string>

#include "QORJournal.h"

namespace lumgraph {

// The journal of the session, saved under a path (--record) whenever it
// has grown since the last save, so that a session that ends badly leaves
// what the user did until then.
class JournalFile {
public:
    // No file for an empty path.
    explicit JournalFile(std::string path) : _Path(std::move(path)) {}

    // Saves the journal when it changed; gives false, with error set to a
    // message naming the path, when it could not be written.
    bool SaveIfChanged(const QORJournal& journal, std::string& error);

private:
    std::string _Path;
    int _SavedEntries = 0;
};

// Writes what the window shows as a PNG at path; gives false when it could
// not be written (a window not yet shown writes nothing and gives true).
bool SaveWindowSnapshot(GtkWidget* window, const std::string& path);

}  // namespace lumgraph
