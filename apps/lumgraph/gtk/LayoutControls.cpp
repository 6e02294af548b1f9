#include "LayoutControls.h"

#include <algorithm>
#include <array>

namespace lumgraph {

namespace {

// The drop-down's rows, in this order.
constexpr std::array<QORMdgDirection, 4> kDirections{QORMdgDirection::TopToBottom, QORMdgDirection::LeftToRight,
                                                     QORMdgDirection::BottomToTop, QORMdgDirection::RightToLeft};

GtkWidget* NewDirectionDropDown() {
    const char* names[kDirections.size() + 1] = {};
    for (std::size_t i = 0; i < kDirections.size(); ++i) names[i] = QORMdgDirectionName(kDirections[i]);
    return gtk_drop_down_new_from_strings(names);
}

}  // namespace

LayoutControls::LayoutControls(int depth, bool forceDirected, QORMdgDirection direction, DepthHook onDepth,
                               LayoutHook onLayout, DirectionHook onDirection)
    : _OnDepth(std::move(onDepth)),
      _OnLayout(std::move(onLayout)),
      _OnDirection(std::move(onDirection)),
      _Box(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6)),
      _Depth(gtk_spin_button_new_with_range(0, kMaxDepth, 1)),
      _Layered(gtk_toggle_button_new_with_label("Layered")),
      _Force(gtk_toggle_button_new_with_label("Force")),
      _Direction(NewDirectionDropDown()) {
    g_object_ref_sink(_Box);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(_Depth), std::clamp(depth, 0, kMaxDepth));
    gtk_widget_set_tooltip_text(_Depth, "Depth: how far the neighbourhood reaches on each side (] and [)");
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
    const auto shown = std::find(kDirections.begin(), kDirections.end(), direction) - kDirections.begin();
    gtk_drop_down_set_selected(GTK_DROP_DOWN(_Direction), static_cast<guint>(shown));
    gtk_widget_set_sensitive(_Direction, !forceDirected);
    gtk_widget_set_tooltip_text(_Direction,
                                "The way the layers run: top to bottom, left to right, bottom to top, right to left");
    gtk_box_append(GTK_BOX(_Box), _Direction);
    g_signal_connect(_Depth, "value-changed", G_CALLBACK(+[](GtkSpinButton* spin, gpointer self) {
                         static_cast<LayoutControls*>(self)->_OnDepth(gtk_spin_button_get_value_as_int(spin));
                     }),
                     this);
    // Force toggles once at each switch, on or off: its state names the layout.
    g_signal_connect(_Force, "toggled", G_CALLBACK(+[](GtkToggleButton* button, gpointer self) {
                         auto* controls = static_cast<LayoutControls*>(self);
                         const bool force = gtk_toggle_button_get_active(button);
                         gtk_widget_set_sensitive(controls->_Direction, !force);
                         controls->_OnLayout(force);
                     }),
                     this);
    g_signal_connect(_Direction, "notify::selected", G_CALLBACK(+[](GObject* dropDown, GParamSpec*, gpointer self) {
                         const guint row = gtk_drop_down_get_selected(GTK_DROP_DOWN(dropDown));
                         if (row < kDirections.size())
                             static_cast<LayoutControls*>(self)->_OnDirection(kDirections[row]);
                     }),
                     this);
}

LayoutControls::~LayoutControls() {
    for (GtkWidget* widget : {_Depth, _Force, _Direction}) g_signal_handlers_disconnect_by_data(widget, this);
    g_object_unref(_Box);
}

void LayoutControls::StepDepth(int step) {
    gtk_spin_button_spin(GTK_SPIN_BUTTON(_Depth), step > 0 ? GTK_SPIN_STEP_FORWARD : GTK_SPIN_STEP_BACKWARD, 1);
}

void LayoutControls::SwitchLayout() {
    const bool force = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(_Force));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(force ? _Layered : _Force), TRUE);
}

}  // namespace lumgraph
