#include "QORMdgGraphChanges.h"

namespace {

// The platform is single-threaded: a plain count.
std::uint64_t changes = 0;

}  // namespace

std::uint64_t QORMdgGraphChanges() { return changes; }

void QORMdgNoteGraphChange() { ++changes; }
