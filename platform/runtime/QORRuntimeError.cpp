/*
 * Builds the message texts of the runtime's two exceptions and ends the process when an invariant
 * is broken.
 */
#include "QORRuntimeError.h"

#include <cstdio>
#include <cstdlib>
#include <string>

QORNullHandleError::QORNullHandleError(const char* interfaceName)
    : std::logic_error(std::string("null handle reached through: ") + (interfaceName ? interfaceName : "?")) {}

QORIndexError::QORIndexError(int position, int size)
    : std::out_of_range("list position " + std::to_string(position) + " outside 1.." + std::to_string(size)) {}

void QORFatal(const char* message) {
    std::fprintf(stderr, "QOR runtime: fatal: %s\n", message);
    // abort runs no destructors or exit handlers, so broken state is not used again.
    std::abort();
}
