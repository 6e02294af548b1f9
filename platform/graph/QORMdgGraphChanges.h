#pragma once

#include <cstdint>

#include "QORPlatformExport.h"

// One count, for every graph of the process, of the changes to what a graph
// looks like: a node's box or expanded state (Initialize, Disconnect), a
// connector's place or node, a link's route or label, a model's lists of
// nodes and links. Whoever keeps something worked out from those (a view's
// index of where nodes and links are) may keep it as long as the count
// stays the same. Every implementation of the graph interfaces that makes
// such a change notes it, after the change.
QOR_PLATFORM_EXPORT std::uint64_t QORMdgGraphChanges();
QOR_PLATFORM_EXPORT void QORMdgNoteGraphChange();
