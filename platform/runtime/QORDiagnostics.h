#pragma once

#include <functional>
#include <string_view>

#include "QORPlatformExport.h"

// Where the library's diagnostic lines go. By default each line goes to
// standard error followed by a newline; an application installs a sink of
// its own to keep them, drop them or send them elsewhere. Lines are handed
// over without their newline. Single-threaded, like the rest of the object
// model: install a sink before the views that write through it run, and never
// from within a sink.
using QORDiagnosticSink = std::function<void(std::string_view line)>;

// Installs sink for every later diagnostic and gives the one it replaces
// (empty when that was the default). An empty sink restores the default.
QOR_PLATFORM_EXPORT QORDiagnosticSink QORSetDiagnosticSink(QORDiagnosticSink sink);

// Hands line to the installed sink.
QOR_PLATFORM_EXPORT void QORWriteDiagnostic(std::string_view line);

#if defined(__GNUC__)
#define QOR_DIAGNOSTIC_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define QOR_DIAGNOSTIC_FORMAT
#endif

// Formats as std::printf does and hands the result over as one line.
QOR_PLATFORM_EXPORT void QORDiagnostic(const char* format, ...) QOR_DIAGNOSTIC_FORMAT;
