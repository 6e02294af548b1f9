#pragma once

#include <cairo.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <tuple>

class QORScrollableView;

namespace lumgraph {

class AppModel;

// An overview of the whole canvas for a corner of it: the node boxes,
// scaled to fit a map of the canvas's shape (at most 160 x 120), and the
// window's place among them as a rectangle. A click
// or a drag in it centres the window there. The boxes are drawn once per
// layout (and canvas size, theme and map size) and kept; each paint of the
// canvas only draws the rectangle again.
//
// Reports go to the report hook as trace lines: "minimap X Y WIDTH HEIGHT",
// where the whole canvas stands in the toplevel surface (as "area" gives the
// canvas window), whenever the map is shown or that place changes, and
// "minimap-hidden" when it is hidden.
class Minimap {
public:
    using ReportHook = std::function<void(const std::string& line)>;

    // The model and view must outlive the map; moved runs after the map
    // scrolled the view.
    Minimap(AppModel& model, QORScrollableView& view, std::function<bool()> dark, std::function<void()> moved,
            ReportHook onReport);
    ~Minimap();
    Minimap(const Minimap&) = delete;
    Minimap& operator=(const Minimap&) = delete;

    // Hidden at first; to lay over the canvas (a GtkOverlay), at its bottom
    // right.
    GtkWidget* Widget() const { return _Area; }
    void Toggle();
    // After a paint of the canvas: the window may have moved.
    void Update();

private:
    // Where the canvas stands in the map: offset and scale.
    struct Fit {
        double x, y, scale;
    };
    using Key = std::tuple<unsigned long long, int, int, bool, int, int, double, double>;

    static void OnDraw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer self);
    Fit FitIn(int width, int height) const;
    Key CurrentKey(int width, int height) const;
    // Draws the boxes on the kept image.
    void DrawBoxes(int width, int height);
    // Reports where the canvas stands in the map, when that changed.
    void ReportPlace();
    // Centres the window on the canvas point under map point (x, y).
    void MoveTo(double x, double y);

    AppModel& _Model;
    QORScrollableView& _View;
    std::function<bool()> _Dark;
    std::function<void()> _Moved;
    ReportHook _OnReport;
    GtkWidget* _Area;
    GtkGesture* _Drag;
    cairo_surface_t* _Boxes = nullptr;
    Key _Drawn{};
    std::string _Reported;  // the last "minimap" line
    // A new size waits for the end of the paint that found it (see Update).
    int _PendingWidth = 0;
    int _PendingHeight = 0;
    guint _Resize = 0;
    double _DragX = 0.0;
    double _DragY = 0.0;
};

}  // namespace lumgraph
