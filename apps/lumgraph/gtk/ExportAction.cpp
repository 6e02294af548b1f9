/*
 * Asks for a save path, hands it to write and reports the outcome through status; if the chooser
 * yields no path, neither callback runs.
 */
#include "ExportAction.h"

#include "FileChooser.h"

namespace lumgraph {

void ExportCanvas(GtkWindow* parent, std::function<std::string(const std::string& path)> write,
                  std::function<void(const std::string& text)> status) {
    ChooseFile(parent,
               {"Export the canvas (.png, .svg or .pdf)", GTK_FILE_CHOOSER_ACTION_SAVE, "_Export", "lumgraph.png", {}},
               [write = std::move(write), status = std::move(status)](const std::string& path) {
                   const std::string error = write(path);
                   // An empty error means success: /tmp/a.png gives "Wrote /tmp/a.png".
                   status(error.empty() ? "Wrote " + path : error);
               });
}

}  // namespace lumgraph
