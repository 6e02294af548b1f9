// A test program that draws text frees the font caches of Pango, Cairo and
// fontconfig after its last test, so that LeakSanitizer sees what the
// program's own objects kept and not the process-wide caches (the default
// font map is held per thread, out of a leak checker's sight). Only tests do
// this: the library and the tool leave process-wide font state alone.

#include <gtest/gtest.h>

#include <atomic>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

namespace {

constexpr char kWatch[] = "qor-release-caches";

void MarkGone(gpointer gone) { static_cast<std::atomic<bool>*>(gone)->store(true); }

void ReleaseFontCaches() {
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

class FontCaches : public ::testing::Environment {
public:
    void TearDown() override { ReleaseFontCaches(); }
};

[[maybe_unused]] ::testing::Environment* const kFontCaches = ::testing::AddGlobalTestEnvironment(new FontCaches);

}  // namespace
