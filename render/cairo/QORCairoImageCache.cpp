/*
 * Looks a surface up by image address and cutoff, converts on a miss or a changed generation, and
 * sweeps only ahead of an insertion.
 */
#include "QORCairoImageCache.h"

#include "QORCairoImage.h"
#include "QORPixelImage.h"

QORCairoImageCache::~QORCairoImageCache() {
    for (auto& [key, entry] : _Entries) Drop(key, entry);
}

void QORCairoImageCache::Drop(const Key& key, Entry& entry) {
    cairo_surface_destroy(entry.surface);
    key.first->Release();
}

cairo_surface_t* QORCairoImageCache::Get(QORPixelImage& image, float cutoff) {
    const Key key{&image, cutoff};
    const auto found = _Entries.find(key);
    if (found != _Entries.end()) {
        Entry& entry = found->second;
        if (entry.generation != image.GetGeneration()) {
            // The entry keeps the image reference it already has, so only the surface is replaced.
            cairo_surface_destroy(entry.surface);
            entry = Entry{image.GetGeneration(), QORCairoSurfaceFromImage(image, cutoff)};
        }
        return entry.surface;
    }
    if (_Entries.size() >= _SweepAt) {
        SweepUnused();
        // If 5 of 16 entries survive, the next sweep waits for 26; the added 16 spares a nearly
        // empty cache a sweep on each miss.
        _SweepAt = 2 * _Entries.size() + 16;
    }
    image.AddRef();
    const Entry made{image.GetGeneration(), QORCairoSurfaceFromImage(image, cutoff)};
    return _Entries.emplace(key, made).first->second.surface;
}

void QORCairoImageCache::SweepUnused() {
    for (auto entry = _Entries.begin(); entry != _Entries.end();) {
        // The cache's own reference is the last one: no one can draw it again.
        if (entry->first.first->GetRefCount() == 1) {
            // Drop reads the key, so it must run before erase destroys it.
            Drop(entry->first, entry->second);
            entry = _Entries.erase(entry);
        } else {
            ++entry;
        }
    }
}
