#include "SearchBar.h"

namespace lumgraph {

SearchBar::SearchBar(GoHook onGo, StatusHook onStatus)
    : _OnGo(std::move(onGo)), _OnStatus(std::move(onStatus)), _Entry(gtk_entry_new()) {
    g_object_ref_sink(_Entry);
    gtk_entry_set_placeholder_text(GTK_ENTRY(_Entry), "Go to a node by name");
    gtk_widget_set_hexpand(_Entry, TRUE);
    g_signal_connect(_Entry, "activate",
                     G_CALLBACK(+[](GtkEntry*, gpointer self) { static_cast<SearchBar*>(self)->Search(); }), this);
}

SearchBar::~SearchBar() {
    g_signal_handlers_disconnect_by_data(_Entry, this);
    g_object_unref(_Entry);
}

void SearchBar::SetGraph(std::shared_ptr<const SourceGraph> graph) {
    _Graph = std::move(graph);
    GtkListStore* names = gtk_list_store_new(1, G_TYPE_STRING);
    for (const SourceObject& object : _Graph->Objects()) {
        GtkTreeIter row;
        gtk_list_store_append(names, &row);
        gtk_list_store_set(names, &row, 0, object.lines.front().c_str(), -1);
    }
    GtkEntryCompletion* completion = gtk_entry_completion_new();
    gtk_entry_completion_set_model(completion, GTK_TREE_MODEL(names));
    gtk_entry_completion_set_text_column(completion, 0);
    gtk_entry_completion_set_inline_completion(completion, TRUE);
    gtk_entry_set_completion(GTK_ENTRY(_Entry), completion);
    g_object_unref(completion);
    g_object_unref(names);
}

void SearchBar::Search() {
    const std::string name = gtk_editable_get_text(GTK_EDITABLE(_Entry));
    if (const auto index = _Graph->FindByName(name)) {
        gtk_widget_remove_css_class(_Entry, "error");
        _OnStatus("");
        _OnGo(*index);
        return;
    }
    gtk_widget_add_css_class(_Entry, "error");
    std::string message = "\"" + name + "\" is not in the graph";
    const auto closest = _Graph->ClosestNames(name, 3);
    for (std::size_t i = 0; i < closest.size(); ++i) message += (i == 0 ? "; closest: \"" : ", \"") + closest[i] + "\"";
    _OnStatus(message);
}

}  // namespace lumgraph
