#pragma once

#include "QORCairoExport.h"

// Frees the process-wide font caches that Pango, Cairo and fontconfig keep
// (the default font map is held per thread, out of a leak checker's sight).
// Call it once at the end of a program, when no QORCairoSurface is left;
// drawing text afterwards loads the fonts anew.
QOR_CAIRO_EXPORT void QORCairoReleaseCaches();
