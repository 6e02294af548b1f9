#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace lumgraph {

// The tool bar's depth (a spin button) and layout switch (layered or
// force-directed, two linked toggle buttons). A change by the user or by a
// key (StepDepth, SwitchLayout) goes to the hooks once.
class LayoutControls {
public:
    using DepthHook = std::function<void(int depth)>;
    using LayoutHook = std::function<void(bool forceDirected)>;

    // The deepest walk the spin button offers: beyond it a neighbourhood is
    // most of any graph a window can show.
    static constexpr int kMaxDepth = 20;

    LayoutControls(int depth, bool forceDirected, DepthHook onDepth, LayoutHook onLayout);
    ~LayoutControls();
    LayoutControls(const LayoutControls&) = delete;
    LayoutControls& operator=(const LayoutControls&) = delete;

    GtkWidget* Widget() const { return _Box; }
    // One deeper (1) or shallower (-1), within 0 and kMaxDepth.
    void StepDepth(int step);
    void SwitchLayout();

private:
    DepthHook _OnDepth;
    LayoutHook _OnLayout;
    GtkWidget* _Box;
    GtkWidget* _Depth;
    GtkWidget* _Layered;
    GtkWidget* _Force;
};

}  // namespace lumgraph
