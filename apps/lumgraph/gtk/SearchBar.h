#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/GraphStore.h"

namespace lumgraph {

// The tool bar's entry that goes to a node by name, suggesting the names of
// the graph that start with what the user typed (ignoring case, in natural
// order) in a popup to pick from. Enter goes to what the
// text finds (NameSearch.h); when it finds nothing the entry turns red and
// the error hook gets a message naming the candidates or the closest names.
// Enter on an empty entry does nothing.
//
// Reports go to the report hook as trace lines: "suggestions COUNT" and
// then, a tab before each, the first ten names suggested, whenever the
// text changes.
class SearchBar {
public:
    using GoHook = std::function<void(std::size_t object)>;
    using TextHook = std::function<void(const std::string& text)>;

    SearchBar(GoHook onGo, TextHook onError, TextHook onReport);
    ~SearchBar();
    SearchBar(const SearchBar&) = delete;
    SearchBar& operator=(const SearchBar&) = delete;

    GtkWidget* Widget() const { return _Entry; }
    // The store whose names it suggests and finds.
    void SetStore(std::shared_ptr<GraphStore> store);
    void Focus() { gtk_widget_grab_focus(_Entry); }
    // Takes the red off the entry: the user moved on.
    void ClearError() { gtk_widget_remove_css_class(_Entry, "error"); }

private:
    static gboolean Matches(GtkEntryCompletion* completion, const char* key, GtkTreeIter* row, gpointer self);
    void Search();
    // Fills the popup with the names that start with what is typed: a large
    // store's names are asked for as the user types, never all at once.
    void Suggest();

    GoHook _OnGo;
    TextHook _OnError;
    TextHook _OnReport;
    GtkWidget* _Entry;
    std::shared_ptr<GraphStore> _Store;
    GtkListStore* _Names;
    // The popup's names, the text they were asked for with, and whether
    // they are every name that starts with it.
    std::vector<std::string> _Listed;
    std::string _ListedPrefix;
    bool _ListedAll = false;
    // How many names the popup offers at most.
    static constexpr std::size_t kSuggested = 200;
};

}  // namespace lumgraph
