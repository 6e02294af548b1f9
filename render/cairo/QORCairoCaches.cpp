#include "QORCairoCaches.h"

#include <atomic>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace {

constexpr char kWatch[] = "qor-release-caches";

void MarkGone(gpointer gone) { static_cast<std::atomic<bool>*>(gone)->store(true); }

}  // namespace

void QORCairoReleaseCaches() {
    // Pango loads fontconfig's configuration in a worker thread, which a run
    // that never shaped text never waited for, and finishing fontconfig
    // under it aborts or leaks: listing the families waits for that load,
    // the last the thread does with fontconfig. The map's fonts, and with
    // them Cairo's and fontconfig's caches, can go only once the map is
    // finalised, in whichever thread lets it go last; its data is freed at
    // the very end of finalisation, after the map has given back its fonts.
    std::atomic<bool> gone = false;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    g_free(families);
    g_object_set_data_full(G_OBJECT(map), kWatch, &gone, &MarkGone);
    pango_cairo_font_map_set_default(nullptr);
    constexpr int kWaitMs = 2000;
    for (int waited = 0; !gone.load() && waited < kWaitMs; ++waited) g_usleep(1000);
    if (!gone.load()) {
        // Someone still holds the map: leave every cache as it is.
        g_object_steal_data(G_OBJECT(map), kWatch);
        return;
    }
    cairo_debug_reset_static_data();
    FcFini();
}
