#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "sources/GraphStore.h"

namespace lumgraph {

// The names a list of objects shows: each object's first line, and where
// two or more of the list share one, "LINE (ID)" for each of them.
std::vector<std::string> PickerNames(GraphStore& store, std::span<const std::size_t> objects);

// A popover over the canvas that lists objects to pick one from: a search
// entry on top filters the list as the user types (a substring, ignoring
// case). Double click or Enter on a row, or Enter in the entry for the first
// row left, picks an object and closes the popover; Escape closes it.
//
// Reports go to the report hook as trace lines: "picker ROWS SHOWN" when
// it opens, "picker-rows ROWS" after each change of the filter,
// "picker-closed" when it closes.
class NeighbourPicker {
public:
    using PickHook = std::function<void(std::size_t object)>;
    using ReportHook = std::function<void(const std::string& line)>;

    // The popover points into anchor, in anchor's coordinates; anchor must
    // outlive the picker.
    NeighbourPicker(GtkWidget* anchor, PickHook onPick, ReportHook onReport);
    ~NeighbourPicker();
    NeighbourPicker(const NeighbourPicker&) = delete;
    NeighbourPicker& operator=(const NeighbourPicker&) = delete;

    // Lists objects in their order under title, the ones whose shown flag is
    // set marked as such, pointing at (x, y). The popover opens above or
    // below that point, where the anchor has more room, and fits in it
    // there; past that the list scrolls.
    void Open(GraphStore& store, std::span<const std::size_t> objects, const std::vector<bool>& shown,
              const std::string& title, double x, double y);
    void Close();
    bool IsOpen() const { return gtk_widget_get_visible(_Popover); }

private:
    struct Row {
        std::size_t object;
        bool shown;
    };

    static void OnSetup(GtkSignalListItemFactory* factory, GtkListItem* item, gpointer self);
    static void OnBind(GtkSignalListItemFactory* factory, GtkListItem* item, gpointer self);
    void Filter();
    // Picks the object of the row at position among those left.
    void Pick(guint position);
    void Count();

    PickHook _OnPick;
    ReportHook _OnReport;
    GtkWidget* _Popover;
    GtkWidget* _Title;
    GtkWidget* _Entry;
    GtkWidget* _Scroller;
    GtkWidget* _List;
    GtkWidget* _Counter;
    GtkStringFilter* _Filter;
    GtkFilterListModel* _Left;  // the rows the filter keeps
    GtkSingleSelection* _Selection;
    // By position in the unfiltered list; each item holds its position + 1.
    std::vector<Row> _Rows;
};

}  // namespace lumgraph
