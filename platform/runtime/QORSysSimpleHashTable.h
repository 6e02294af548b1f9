#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "QORPlatformExport.h"

// An open hash set of untyped pointers, with the hash and equality functions
// of its owner. It holds no reference on what it stores. Positions for Get
// are 0 to Size() - 1, in insertion order.
class QOR_PLATFORM_EXPORT QORSysSimpleHashTable {
public:
    // Typed hash and equality functions are accepted as they are and called
    // with the stored pointers converted back to T*.
    template <class T>
    QORSysSimpleHashTable(int estimatedSize, unsigned int (*hash)(T*), int (*compare)(T*, T*))
        : _Entries(0, Hasher{reinterpret_cast<void (*)()>(hash), &CallHash<T>},
                   Equal{reinterpret_cast<void (*)()>(compare), &CallCompare<T>}) {
        if (estimatedSize > 0) Reserve(estimatedSize);
    }
    // A copy holds the same pointers, in the same order, with the same functions.
    //@{
    QORSysSimpleHashTable(const QORSysSimpleHashTable&) = default;
    QORSysSimpleHashTable& operator=(const QORSysSimpleHashTable&) = default;
    //@}

    // 1 when p was added; 0 when an equal entry was there (nothing changes).
    int Insert(void* p);
    // The stored entry equal to p, or null.
    void* Locate(void* p) const;
    // The number of entries.
    int Size() const { return static_cast<int>(_Order.size()); }
    // The entry at position i (0 to Size() - 1), or null outside.
    void* Get(int i) const;

private:
    using AnyFunction = void (*)();
    struct Hasher {
        AnyFunction function;
        unsigned int (*call)(AnyFunction, void*);
        std::size_t operator()(void* p) const { return call(function, p); }
    };
    struct Equal {
        AnyFunction function;
        int (*call)(AnyFunction, void*, void*);
        bool operator()(void* a, void* b) const { return call(function, a, b) != 0; }
    };
    template <class T>
    static unsigned int CallHash(AnyFunction f, void* p) {
        return reinterpret_cast<unsigned int (*)(T*)>(f)(static_cast<T*>(p));
    }
    template <class T>
    static int CallCompare(AnyFunction f, void* a, void* b) {
        return reinterpret_cast<int (*)(T*, T*)>(f)(static_cast<T*>(a), static_cast<T*>(b));
    }
    void Reserve(int estimatedSize);

    std::unordered_set<void*, Hasher, Equal> _Entries;
    std::vector<void*> _Order;
};

// The plain pointer hash and pointer equality.
//@{
QOR_PLATFORM_EXPORT unsigned int QORSimpleHashIt(void* p);
QOR_PLATFORM_EXPORT int QORSimpleHashCompare(void* a, void* b);
//@}
