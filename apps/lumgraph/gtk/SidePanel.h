#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumgraph {

class AppModel;

// The column beside the canvas: what to show (a check per kind of the graph,
// an entry whose glob hides the names it matches, a button that shows all
// again), the shown nodes as a list of text (NeighbourhoodText.h), where a
// row's activation makes its node active and a button copies the list, and
// a legend of the kinds' icons and of the boxes' looks. Alt+S takes the
// keyboard to the list, Alt+H to the pattern; Tab goes on from the pattern
// to the checks.
//
// Reports go to the report hook as trace lines: "panel 1" or "panel 0" when
// it is shown or hidden, "panel-rows ROWS" whenever it lists the shown nodes
// anew, "panel-copied ROWS" when the list went to the clipboard.
class SidePanel {
public:
    using ActivateHook = std::function<void(std::size_t object)>;
    using ReportHook = std::function<void(const std::string& line)>;

    // filtered runs after each change of the model's filters; the model
    // must outlive the panel.
    SidePanel(AppModel& model, ActivateHook onActivate, std::function<void()> filtered, ReportHook onReport);
    SidePanel(const SidePanel&) = delete;
    SidePanel& operator=(const SidePanel&) = delete;

    // Hidden at first.
    GtkWidget* Widget() const { return _Scroller; }
    void Toggle();
    // Lists the shown nodes again when they changed since the last call.
    void Refresh();

private:
    GtkWidget* KindChecks();
    GtkWidget* Legend();
    void ApplyKinds();
    void Copy();

    AppModel& _Model;
    ActivateHook _OnActivate;
    std::function<void()> _Filtered;
    ReportHook _OnReport;
    GtkWidget* _Scroller;
    GtkWidget* _Pattern;
    GtkWidget* _List;
    std::vector<std::pair<std::string, GtkWidget*>> _Kinds;  // kind, its check
    std::vector<std::optional<std::size_t>> _Rows;           // the objects of the list's rows
    std::string _Text;                                       // the list as copied
    // The model's shown and filter revisions listed.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> _Listed;
};

}  // namespace lumgraph
