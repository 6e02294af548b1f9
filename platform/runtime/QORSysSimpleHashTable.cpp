/*
 * Keeps each pointer twice: in a hash set that finds duplicates and in a vector that gives stable
 * positions. Both must change together.
 */
#include "QORSysSimpleHashTable.h"

#include <cstdint>

int QORSysSimpleHashTable::Insert(void* p) {
    if (!_Entries.insert(p).second) return 0;
    _Order.push_back(p);
    return 1;
}

void* QORSysSimpleHashTable::Locate(void* p) const {
    const auto it = _Entries.find(p);
    // Gives the stored pointer, which can differ from p when the owner's compare treats two
    // objects as equal.
    return it == _Entries.end() ? nullptr : *it;
}

void* QORSysSimpleHashTable::Get(int i) const {
    if (i < 0 || i >= Size()) return nullptr;
    return _Order[static_cast<std::size_t>(i)];
}

void QORSysSimpleHashTable::Reserve(int estimatedSize) {
    _Entries.reserve(static_cast<std::size_t>(estimatedSize));
    _Order.reserve(static_cast<std::size_t>(estimatedSize));
}

unsigned int QORSimpleHashIt(void* p) {
    // Objects are at least 8-byte aligned: the low bits carry nothing.
    return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(p) >> 3);
}

int QORSimpleHashCompare(void* a, void* b) { return a == b ? 1 : 0; }
