#include "ExportAction.h"

#include <memory>

namespace lumgraph {

namespace {

struct Pending {
    std::function<std::string(const std::string&)> write;
    std::function<void(const std::string&)> status;
};

void OnResponse(GtkNativeDialog* dialog, int response, gpointer data) {
    const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    if (response == GTK_RESPONSE_ACCEPT) {
        GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
        char* path = file ? g_file_get_path(file) : nullptr;
        if (path) {
            const std::string error = pending->write(path);
            pending->status(error.empty() ? std::string("Wrote ") + path : error);
        }
        g_free(path);
        if (file) g_object_unref(file);
    }
    g_object_unref(dialog);
}

}  // namespace

void ExportCanvas(GtkWindow* parent, std::function<std::string(const std::string& path)> write,
                  std::function<void(const std::string& text)> status) {
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        "Export the canvas (.png, .svg or .pdf)", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Export", "_Cancel");
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "lumgraph.png");
    auto* pending = new Pending{std::move(write), std::move(status)};
    g_signal_connect(chooser, "response", G_CALLBACK(&OnResponse), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace lumgraph
