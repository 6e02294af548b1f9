#pragma once

#include "QORPixelImage.h"
#include "QORPlatformExport.h"
#include "QORUnicodeString.h"

// The icon registry. Icons belong to the framework: callers never release
// what QORGetStaticIcon gives, and an icon stays valid until the process ends
// (also after it has been registered anew, which only changes later lookups).
//
// Built in, at sizes 12, 24 and 32: "I_LumTreePlus", a dark plus in a dark
// frame on white, and "I_LumTreePlusGrayed", the same in greys.

// The icon registered under (name, size), or null; a name is looked up at
// the exact size only.
QOR_PLATFORM_EXPORT QORPixelImage* QORGetStaticIcon(const QORUnicodeString& name, int size);

// Enters image under (name, size), taking a reference of its own; the caller
// keeps its own reference. A null image removes the entry.
QOR_PLATFORM_EXPORT void QORRegisterStaticIcon(const QORUnicodeString& name, int size, QORPixelImage* image);
