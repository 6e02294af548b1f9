#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "QORMdgDirection.h"

namespace lumgraph {

// The tool bar's depth (a spin button), layout switch (layered or
// force-directed, two linked toggle buttons) and the layered layout's
// direction (a drop-down of TB, LR, BT and RL, greyed while the layout is
// force-directed, which has none). A change by the user or by a key
// (StepDepth, SwitchLayout) goes to the hooks once.
class LayoutControls {
public:
    using DepthHook = std::function<void(int depth)>;
    using LayoutHook = std::function<void(bool forceDirected)>;
    using DirectionHook = std::function<void(QORMdgDirection direction)>;

    // The deepest walk the spin button offers: beyond it a neighbourhood is
    // most of any graph a window can show.
    static constexpr int kMaxDepth = 20;

    LayoutControls(int depth, bool forceDirected, QORMdgDirection direction, DepthHook onDepth, LayoutHook onLayout,
                   DirectionHook onDirection);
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
    DirectionHook _OnDirection;
    GtkWidget* _Box;
    GtkWidget* _Depth;
    GtkWidget* _Layered;
    GtkWidget* _Force;
    GtkWidget* _Direction;
};

}  // namespace lumgraph
