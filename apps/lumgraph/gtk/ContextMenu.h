#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace lumgraph {

// The canvas's context menu, on a press of the secondary button: on a node,
// make it active, expand its incoming or outgoing side, hide it, copy its
// name, copy the shown neighbourhood as DOT; on the background, fit the
// drawing to the window, export. Its own gesture
// on the canvas takes the secondary button only.
//
// Trace lines (through the trace hook): "menu node NAME" or "menu
// background" when it opens, "menu ACTION" when an item is chosen (the
// action's name, such as copy-name).
class ContextMenu {
public:
    struct Hooks {
        // The object of the node at a point of the canvas window; none on
        // the background or a summary.
        std::function<std::optional<std::size_t>(double x, double y)> objectAt;
        std::function<std::string(std::size_t object)> nameOf;
        std::function<void(std::size_t object)> activate;
        // side: 0 incoming, 1 outgoing
        std::function<void(std::size_t object, int side)> expand;
        std::function<void(std::size_t object)> hide;
        std::function<void(const std::string& text)> copy;
        std::function<std::string()> neighbourhoodDot;
        std::function<void()> fit;
        std::function<void()> exportCanvas;
        std::function<void(const std::string& line)> trace;
    };

    ContextMenu(GtkWidget* canvas, Hooks hooks);
    ~ContextMenu();
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    // Opens the node's menu for object, or the background's, at the point
    // of the canvas window.
    void Open(std::optional<std::size_t> object, double x, double y);

private:
    static void OnPressed(GtkGestureClick* gesture, int count, double x, double y, gpointer self);
    void AddAction(const char* name, std::function<void(std::size_t object)> run);
    void Chosen(const char* name);

    GtkWidget* _Canvas;
    Hooks _Hooks;
    GtkGesture* _Gesture;
    GSimpleActionGroup* _Actions;
    GMenu* _NodeMenu;
    GMenu* _BackgroundMenu;
    GtkWidget* _Popover;
    std::optional<std::size_t> _Object;
};

}  // namespace lumgraph
