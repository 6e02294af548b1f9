#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "sources/SourceGraph.h"

namespace lumgraph {

// The tool bar's entry that goes to a node by name, completing the names
// of the graph as the user types. Enter on a name of the graph goes there;
// on another, the entry turns red and the status line names the closest.
class SearchBar {
public:
    using GoHook = std::function<void(std::size_t object)>;
    using StatusHook = std::function<void(const std::string& text)>;

    SearchBar(GoHook onGo, StatusHook onStatus);
    ~SearchBar();
    SearchBar(const SearchBar&) = delete;
    SearchBar& operator=(const SearchBar&) = delete;

    GtkWidget* Widget() const { return _Entry; }
    // The graph whose names it completes and finds; it must outlive the
    // bar or the next call.
    void SetGraph(std::shared_ptr<const SourceGraph> graph);
    void Focus() { gtk_widget_grab_focus(_Entry); }

private:
    void Search();

    GoHook _OnGo;
    StatusHook _OnStatus;
    GtkWidget* _Entry;
    std::shared_ptr<const SourceGraph> _Graph;
};

}  // namespace lumgraph
