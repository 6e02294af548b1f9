#pragma once

#include <stdexcept>

#include "QORPlatformExport.h"

// Raised when code reaches through a null handle: a programming error in the
// caller, never a condition to recover from in normal flow.
class QOR_PLATFORM_EXPORT QORNullHandleError : public std::logic_error {
public:
    // The message names the interface reached (or "?" for null).
    explicit QORNullHandleError(const char* interfaceName);
};

// Raised for a list position outside 1..Size().
class QOR_PLATFORM_EXPORT QORIndexError : public std::out_of_range {
public:
    // The message names the position and the list's size.
    QORIndexError(int position, int size);
};

// Ends the process with a message: for broken invariants that would otherwise
// corrupt memory (a reference count going below zero). On in every build.
[[noreturn]] QOR_PLATFORM_EXPORT void QORFatal(const char* message);
