/*
 * Saves what a session leaves on disk: the journal, written again when its entry count differs
 * from the last one saved, and a PNG of a window, rendered anew from its contents.
 */
#include "SessionFiles.h"

namespace lumgraph {

bool JournalFile::SaveIfChanged(const QORJournal& journal, std::string& error) {
    if (_Path.empty() || journal.Size() == _SavedEntries) return true;
    std::string why;
    if (!journal.Save(_Path, why)) {
        error = "--record " + why;
        return false;
    }
    // Set after a successful save, so that a failed one is tried again at the next call even if
    // the journal has not grown.
    _SavedEntries = journal.Size();
    return true;
}

bool SaveWindowSnapshot(GtkWidget* window, const std::string& path) {
    const int width = gtk_widget_get_width(window);
    const int height = gtk_widget_get_height(window);
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window));
    if (width <= 0 || height <= 0 || !renderer) return true;
    GdkPaintable* paintable = gtk_widget_paintable_new(window);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    bool written = true;
    // A snapshot that recorded nothing gives no node; that counts as nothing to write, not as a
    // failure.
    if (node) {
        const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0.0f, 0.0f, float(width), float(height));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
        written = gdk_texture_save_to_png(texture, path.c_str());
        g_object_unref(texture);
        gsk_render_node_unref(node);
    }
    g_object_unref(paintable);
    return written;
}

}  // namespace lumgraph
