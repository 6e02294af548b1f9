#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace lumgraph {

// What a file chooser asks for.
struct FileQuestion {
    const char* title;
    GtkFileChooserAction action;  // GTK_FILE_CHOOSER_ACTION_OPEN or _SAVE
    const char* accept;           // the accept button's label, with its mnemonic
    const char* name = nullptr;   // the name a save proposes
    std::string file;             // the file an open starts at, when not empty
};

// Asks for a file over parent, the desktop's own dialog where it has one;
// chosen gets the file's path once the user accepts, never when the user
// cancels. It may run after this returns: what it uses must live as long as
// the window.
void ChooseFile(GtkWindow* parent, const FileQuestion& question, std::function<void(const std::string& path)> chosen);

}  // namespace lumgraph
