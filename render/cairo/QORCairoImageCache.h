#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include <cairo.h>

class QORPixelImage;

// Cairo image surfaces made from pixel images, kept so that an image drawn
// many times (the same node background behind every node) is converted once,
// and a document surface (SVG, PDF) meets one source and embeds it once.
//
// The cache holds a reference on each image it converted, so an address
// names one image while its entry lives; an entry is made again when the
// image's generation moved on. Entries whose image nobody else holds any
// more are dropped whenever the cache has doubled since the last sweep, so
// it holds about as many images as its owner still uses.
class QORCairoImageCache {
public:
    QORCairoImageCache() = default;
    QORCairoImageCache(const QORCairoImageCache&) = delete;
    QORCairoImageCache& operator=(const QORCairoImageCache&) = delete;
    ~QORCairoImageCache();

    // The image with pixels of alpha below cutoff x 255 left out, as
    // QORCairoSurfaceFromImage makes it; owned by the cache, valid until the
    // next Get or the cache's end.
    cairo_surface_t* Get(QORPixelImage& image, float cutoff);

private:
    struct Entry {
        std::uint64_t generation;
        cairo_surface_t* surface;
    };
    using Key = std::pair<QORPixelImage*, float>;
    static void Drop(const Key& key, Entry& entry);
    void SweepUnused();

    std::map<Key, Entry> _Entries;
    std::size_t _SweepAt = 16;
};
