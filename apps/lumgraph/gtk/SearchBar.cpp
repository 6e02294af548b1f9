#include "SearchBar.h"

#include "module/NameSearch.h"

namespace lumgraph {

SearchBar::SearchBar(GoHook onGo, TextHook onError, TextHook onReport)
    : _OnGo(std::move(onGo)), _OnError(std::move(onError)), _OnReport(std::move(onReport)), _Entry(gtk_entry_new()) {
    g_object_ref_sink(_Entry);
    gtk_entry_set_placeholder_text(GTK_ENTRY(_Entry), "Go to a node by name");
    gtk_widget_set_hexpand(_Entry, TRUE);
    // Room for a name like "Exchanger E-2" however narrow the window.
    gtk_editable_set_width_chars(GTK_EDITABLE(_Entry), 14);
    g_signal_connect(_Entry, "activate",
                     G_CALLBACK(+[](GtkEntry*, gpointer self) { static_cast<SearchBar*>(self)->Search(); }), this);
    g_signal_connect(
        _Entry, "changed",
        G_CALLBACK(+[](GtkEditable*, gpointer self) { static_cast<SearchBar*>(self)->ReportSuggestions(); }), this);
}

SearchBar::~SearchBar() {
    g_signal_handlers_disconnect_by_data(_Entry, this);
    g_object_unref(_Entry);
}

void SearchBar::SetGraph(std::shared_ptr<const SourceGraph> graph) {
    _Graph = std::move(graph);
    // The popup lists the rows the match keeps in the store's order.
    GtkListStore* names = gtk_list_store_new(1, G_TYPE_STRING);
    for (const std::string& name : NamesStartingWith(*_Graph, "")) {
        GtkTreeIter row;
        gtk_list_store_append(names, &row);
        gtk_list_store_set(names, &row, 0, name.c_str(), -1);
    }
    GtkEntryCompletion* completion = gtk_entry_completion_new();
    gtk_entry_completion_set_model(completion, GTK_TREE_MODEL(names));
    gtk_entry_completion_set_text_column(completion, 0);
    gtk_entry_completion_set_match_func(completion, &SearchBar::Matches, this, nullptr);
    gtk_entry_completion_set_inline_completion(completion, TRUE);
    gtk_entry_set_completion(GTK_ENTRY(_Entry), completion);
    g_object_unref(completion);
    g_object_unref(names);
    gtk_editable_set_text(GTK_EDITABLE(_Entry), "");
    ClearError();
}

gboolean SearchBar::Matches(GtkEntryCompletion* completion, const char*, GtkTreeIter* row, gpointer self) {
    // GTK's own key is case-folded; the rule is the one Enter follows.
    const char* typed = gtk_editable_get_text(GTK_EDITABLE(static_cast<SearchBar*>(self)->_Entry));
    char* name = nullptr;
    gtk_tree_model_get(gtk_entry_completion_get_model(completion), row, 0, &name, -1);
    const bool matches = name && StartsWithIgnoringCase(name, typed);
    g_free(name);
    return matches;
}

void SearchBar::ReportSuggestions() {
    const std::string typed = gtk_editable_get_text(GTK_EDITABLE(_Entry));
    if (typed.empty() || !_Graph) return;
    const std::vector<std::string> names = NamesStartingWith(*_Graph, typed);
    std::string line = "suggestions " + std::to_string(names.size());
    for (std::size_t i = 0; i < names.size() && i < 10; ++i) line += "\t" + names[i];
    _OnReport(line);
}

void SearchBar::Search() {
    const std::string typed = gtk_editable_get_text(GTK_EDITABLE(_Entry));
    const std::string name(Trimmed(typed));
    if (name.empty()) return;
    const NameMatch match = MatchTypedName(*_Graph, name);
    if (match.object) {
        ClearError();
        _OnGo(*match.object);
        return;
    }
    gtk_widget_add_css_class(_Entry, "error");
    std::string message;
    if (!match.candidates.empty()) {
        message = std::to_string(match.candidates.size()) + " names start with \"" + name + "\": ";
        for (std::size_t i = 0; i < match.candidates.size() && i < 5; ++i) {
            message += (i == 0 ? "\"" : ", \"") + match.candidates[i] + "\"";
        }
        if (match.candidates.size() > 5) message += ", …";
    } else {
        message = "\"" + name + "\" is not in the graph";
        const auto closest = _Graph->ClosestNames(name, 3);
        for (std::size_t i = 0; i < closest.size(); ++i) {
            message += (i == 0 ? "; closest: \"" : ", \"") + closest[i] + "\"";
        }
    }
    _OnError(message);
}

}  // namespace lumgraph
