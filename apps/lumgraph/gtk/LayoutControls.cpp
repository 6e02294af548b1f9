/*
 * Builds a spin button and two grouped toggle buttons in one box and turns their GTK signals into
 * calls of the two hooks. StepDepth and SwitchLayout change the widgets and never call a hook
 * themselves, so a key press and a click take the same path and the widgets always show the value
 * that was passed on.
 */
#include "LayoutControls.h"

#include <algorithm>

namespace lumgraph {

LayoutControls::LayoutControls(int depth, bool forceDirected, DepthHook onDepth, LayoutHook onLayout)
    : _OnDepth(std::move(onDepth)),
      _OnLayout(std::move(onLayout)),
      _Box(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6)),
      _Depth(gtk_spin_button_new_with_range(0, kMaxDepth, 1)),
      _Layered(gtk_toggle_button_new_with_label("Layered")),
      _Force(gtk_toggle_button_new_with_label("Force")) {
    // Takes a reference of its own in place of the floating one, so the box lives until the
    // destructor even if its parent drops it.
    g_object_ref_sink(_Box);
    // The starting values are set before the signals are connected, so building the controls calls
    // no hook.
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(_Depth), std::clamp(depth, 0, kMaxDepth));
    gtk_widget_set_tooltip_text(_Depth, "Depth: how far the neighbourhood reaches on each side (] and [)");
    // In a group, making one button active turns the other off.
    gtk_toggle_button_set_group(GTK_TOGGLE_BUTTON(_Force), GTK_TOGGLE_BUTTON(_Layered));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(forceDirected ? _Force : _Layered), TRUE);
    gtk_widget_set_tooltip_text(_Layered, "Layers by distance from the active node (L switches)");
    gtk_widget_set_tooltip_text(_Force, "A force-directed layout (L switches)");
    GtkWidget* linked = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_add_css_class(linked, "linked");
    gtk_box_append(GTK_BOX(linked), _Layered);
    gtk_box_append(GTK_BOX(linked), _Force);
    gtk_box_append(GTK_BOX(_Box), _Depth);
    gtk_box_append(GTK_BOX(_Box), linked);
    g_signal_connect(_Depth, "value-changed", G_CALLBACK(+[](GtkSpinButton* spin, gpointer self) {
                         static_cast<LayoutControls*>(self)->_OnDepth(gtk_spin_button_get_value_as_int(spin));
                     }),
                     this);
    // Force toggles once at each switch, on or off: its state names the layout.
    g_signal_connect(_Force, "toggled", G_CALLBACK(+[](GtkToggleButton* button, gpointer self) {
                         static_cast<LayoutControls*>(self)->_OnLayout(gtk_toggle_button_get_active(button));
                     }),
                     this);
}

LayoutControls::~LayoutControls() {
    // The box may live on in its parent, and the handlers hold a bare pointer to this object.
    for (GtkWidget* widget : {_Depth, _Force}) g_signal_handlers_disconnect_by_data(widget, this);
    g_object_unref(_Box);
}

void LayoutControls::StepDepth(int step) {
    // Just the sign of step counts: 5 moves by one as 1 does. At either end of the range the value
    // stays as it is, so no signal comes and the hook is not called.
    gtk_spin_button_spin(GTK_SPIN_BUTTON(_Depth), step > 0 ? GTK_SPIN_STEP_FORWARD : GTK_SPIN_STEP_BACKWARD, 1);
}

void LayoutControls::SwitchLayout() {
    const bool force = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(_Force));
    // Activating the other button lets the group release the current one, so one of the two stays
    // chosen.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(force ? _Layered : _Force), TRUE);
}

}  // namespace lumgraph
