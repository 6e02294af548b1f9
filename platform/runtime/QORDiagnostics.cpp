/*
 * Formats printf-style messages into one string and passes each line to a single replaceable sink,
 * or to standard error while that sink is empty.
 */
#include "QORDiagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

namespace {

QORDiagnosticSink& InstalledSink() {
    static QORDiagnosticSink sink;
    return sink;
}

}  // namespace

QORDiagnosticSink QORSetDiagnosticSink(QORDiagnosticSink sink) {
    return std::exchange(InstalledSink(), std::move(sink));
}

void QORWriteDiagnostic(std::string_view line) {
    if (const QORDiagnosticSink& sink = InstalledSink()) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void QORDiagnostic(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list measuring;
    va_copy(measuring, arguments);
    // Measuring uses up its va_list, so it runs on a copy and leaves arguments fresh for the
    // writing pass.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string line(length > 0 ? static_cast<std::size_t>(length) : 0u, '\0');
    // The extra byte is for vsnprintf's terminating null; a negative length, a formatting error,
    // gives an empty line.
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    va_end(arguments);
    QORWriteDiagnostic(line);
}
