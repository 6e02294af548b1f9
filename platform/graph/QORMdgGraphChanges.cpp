#include "QORMdgGraphChanges.h"

#include <atomic>

namespace {

// Layouts may run off the main thread; the count only has to change, so no
// order with other memory is needed.
std::atomic<std::uint64_t> changes{0};

}  // namespace

std::uint64_t QORMdgGraphChanges() { return changes.load(std::memory_order_relaxed); }

void QORMdgNoteGraphChange() { changes.fetch_add(1, std::memory_order_relaxed); }
