#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "sources/SourceGraph.h"

namespace lumgraph {

// The tool bar's entry that goes to a node by name, suggesting the names of
// the graph that start with what the user typed (ignoring case, in natural
// order) and completing their common start inline. Enter goes to what the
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
    // The graph whose names it suggests and finds.
    void SetGraph(std::shared_ptr<const SourceGraph> graph);
    void Focus() { gtk_widget_grab_focus(_Entry); }
    // Takes the red off the entry: the user moved on.
    void ClearError() { gtk_widget_remove_css_class(_Entry, "error"); }

private:
    static gboolean Matches(GtkEntryCompletion* completion, const char* key, GtkTreeIter* row, gpointer self);
    void Search();
    void ReportSuggestions();

    GoHook _OnGo;
    TextHook _OnError;
    TextHook _OnReport;
    GtkWidget* _Entry;
    std::shared_ptr<const SourceGraph> _Graph;
};

}  // namespace lumgraph
