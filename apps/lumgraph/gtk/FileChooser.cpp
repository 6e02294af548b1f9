/*
 * Shows a native file chooser without waiting for it; the answer reaches OnResponse later. The
 * callback travels there as a heap copy, and the dialog's first reference is held until then.
 */
#include "FileChooser.h"

#include <memory>

namespace lumgraph {

namespace {

using Chosen = std::function<void(const std::string&)>;

void OnResponse(GtkNativeDialog* dialog, int response, gpointer data) {
    // Takes back the heap copy, so it is freed on cancel too.
    const std::unique_ptr<Chosen> chosen(static_cast<Chosen*>(data));
    if (response == GTK_RESPONSE_ACCEPT) {
        GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog));
        // The path is null for a file without a local path, and chosen is then not called.
        char* path = file ? g_file_get_path(file) : nullptr;
        if (path) (*chosen)(path);
        g_free(path);
        if (file) g_object_unref(file);
    }
    // Drops the reference from gtk_file_chooser_native_new, which kept the dialog alive while it
    // was shown.
    g_object_unref(dialog);
}

}  // namespace

void ChooseFile(GtkWindow* parent, const FileQuestion& question, std::function<void(const std::string& path)> chosen) {
    // GTK 4.8 has no GtkFileDialog yet; the native chooser is its forerunner.
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(question.title, parent, question.action, question.accept, "_Cancel");
    if (question.name) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), question.name);
    if (!question.file.empty()) {
        GFile* file = g_file_new_for_path(question.file.c_str());
        gtk_file_chooser_set_file(GTK_FILE_CHOOSER(chooser), file, nullptr);
        g_object_unref(file);
    }
    g_signal_connect(chooser, "response", G_CALLBACK(&OnResponse), new Chosen(std::move(chosen)));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace lumgraph
