#include "SearchBar.h"

#include "module/NameSearch.h"

namespace lumgraph {

SearchBar::SearchBar(GoHook onGo, TextHook onError, TextHook onReport)
    : _OnGo(std::move(onGo)),
      _OnError(std::move(onError)),
      _OnReport(std::move(onReport)),
      _Entry(gtk_entry_new()),
      _Names(gtk_list_store_new(1, G_TYPE_STRING)) {
    g_object_ref_sink(_Entry);
    gtk_entry_set_placeholder_text(GTK_ENTRY(_Entry), "Go to a node by name");
    gtk_widget_set_hexpand(_Entry, TRUE);
    // Room for a name like "Exchanger E-2" however narrow the window.
    gtk_editable_set_width_chars(GTK_EDITABLE(_Entry), 14);
    g_signal_connect(_Entry, "activate",
                     G_CALLBACK(+[](GtkEntry*, gpointer self) { static_cast<SearchBar*>(self)->Search(); }), this);
    g_signal_connect(_Entry, "changed",
                     G_CALLBACK(+[](GtkEditable*, gpointer self) { static_cast<SearchBar*>(self)->Suggest(); }), this);
    // Connected after the handler above, so the popup matches against the
    // names just asked for.
    GtkEntryCompletion* completion = gtk_entry_completion_new();
    gtk_entry_completion_set_model(completion, GTK_TREE_MODEL(_Names));
    gtk_entry_completion_set_text_column(completion, 0);
    gtk_entry_completion_set_match_func(completion, &SearchBar::Matches, this, nullptr);
    // No inline completion: GTK inserts it a tenth of a second after a key,
    // and a key typed meanwhile lands among its letters ("Tank 3k").
    gtk_entry_completion_set_inline_completion(completion, FALSE);
    gtk_entry_set_completion(GTK_ENTRY(_Entry), completion);
    g_object_unref(completion);
}

SearchBar::~SearchBar() {
    g_signal_handlers_disconnect_by_data(_Entry, this);
    g_object_unref(_Entry);
    g_object_unref(_Names);
}

void SearchBar::SetStore(std::shared_ptr<GraphStore> store) {
    _Store = std::move(store);
    _ListedAll = false;
    gtk_editable_set_text(GTK_EDITABLE(_Entry), "");
    // Setting the same empty text again changes nothing: the popup's first
    // names are asked for here.
    Suggest();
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

void SearchBar::Suggest() {
    const std::string typed = gtk_editable_get_text(GTK_EDITABLE(_Entry));
    if (!_Store) return;
    // The popup's names change only when they no longer hold every name the
    // typed text starts: GTK's popup, which filters them as the user types,
    // must find the rows it matched still there.
    if (!_ListedAll || !StartsWithIgnoringCase(typed, _ListedPrefix)) {
        try {
            _Listed = _Store->NamesStartingWith(typed, kSuggested + 1);
        } catch (const StoreError& error) {
            _OnError(error.what());
            return;
        }
        _ListedAll = _Listed.size() <= kSuggested;
        _ListedPrefix = typed;
        if (!_ListedAll) _Listed.pop_back();
        gtk_list_store_clear(_Names);
        for (const std::string& name : _Listed) {
            GtkTreeIter row;
            gtk_list_store_append(_Names, &row);
            gtk_list_store_set(_Names, &row, 0, name.c_str(), -1);
        }
    }
    if (typed.empty()) return;
    std::vector<std::string> names;
    for (const std::string& name : _Listed) {
        if (StartsWithIgnoringCase(name, typed)) names.push_back(name);
    }
    std::string line = "suggestions " + std::to_string(names.size());
    for (std::size_t i = 0; i < names.size() && i < 10; ++i) line += "\t" + names[i];
    _OnReport(line);
}

void SearchBar::Search() {
    const std::string typed = gtk_editable_get_text(GTK_EDITABLE(_Entry));
    const std::string name(Trimmed(typed));
    if (name.empty() || !_Store) return;
    NameMatch match;
    try {
        match = MatchTypedName(*_Store, name);
    } catch (const StoreError& error) {
        _OnError(error.what());
        return;
    }
    if (match.object) {
        ClearError();
        _OnGo(*match.object);
        return;
    }
    gtk_widget_add_css_class(_Entry, "error");
    std::string message;
    if (!match.candidates.empty()) {
        message = (match.more ? "over " : "") + std::to_string(match.candidates.size()) + " names " +
                  (match.containing ? "contain" : "start with") + " \"" + name + "\": ";
        for (std::size_t i = 0; i < match.candidates.size() && i < 5; ++i) {
            message += (i == 0 ? "\"" : ", \"") + match.candidates[i] + "\"";
        }
        if (match.candidates.size() > 5 || match.more) message += ", …";
    } else {
        message = "\"" + name + "\" is not in the graph";
        const auto closest = _Store->ClosestNames(name, 3);
        for (std::size_t i = 0; i < closest.size(); ++i) {
            message += (i == 0 ? "; closest: \"" : ", \"") + closest[i] + "\"";
        }
    }
    _OnError(message);
}

}  // namespace lumgraph
