#pragma once

#include <algorithm>
#include <vector>

#include "QORRuntimeError.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

// An ordered list of values, positions 1 to Size(). Copying a list of handles
// copies the handles (each takes its own reference). A position outside
// 1..Size() throws QORIndexError.
template <class T>
class QORListVal {
public:
    // A three-way compare for QuickSort: negative when a goes before b.
    using Compare = int (*)(T* a, T* b);

    // The number of items; the last position.
    int Size() const { return static_cast<int>(_Items.size()); }

    // The item at position (1 to Size()).
    //@{
    T& operator[](int position) { return _Items[Index(position)]; }
    const T& operator[](int position) const { return _Items[Index(position)]; }
    //@}

    // Adds item, or every item of other in order, at the end.
    //@{
    void Append(const T& item) { _Items.push_back(item); }
    void Append(const QORListVal& other) {
        // Appending a list to itself must copy it first: the insert may
        // reallocate the very items it reads from.
        if (&other == this) {
            const std::vector<T> copy = _Items;
            _Items.insert(_Items.end(), copy.begin(), copy.end());
        } else {
            _Items.insert(_Items.end(), other._Items.begin(), other._Items.end());
        }
    }
    //@}

    // Empties the list. The mode is kept for callers of the host's signature;
    // every mode empties it.
    void RemoveAll(int mode = 0) {
        (void)mode;
        _Items.clear();
    }

    // Sorts in place by a three-way compare (negative: a before b). Stable, so
    // entries that compare equal keep their order and a sort is deterministic.
    void QuickSort(Compare compare) {
        std::stable_sort(
            _Items.begin(), _Items.end(),
            // The host's compare takes non-const pointers; it only reads.
            [compare](const T& a, const T& b) { return compare(const_cast<T*>(&a), const_cast<T*>(&b)) < 0; });
    }

    // Iteration over the items in position order, for range-for.
    //@{
    auto begin() { return _Items.begin(); }
    auto end() { return _Items.end(); }
    auto begin() const { return _Items.begin(); }
    auto end() const { return _Items.end(); }
    //@}

private:
    std::size_t Index(int position) const {
        if (position < 1 || position > Size()) throw QORIndexError(position, Size());
        return static_cast<std::size_t>(position - 1);
    }

    std::vector<T> _Items;
};

using QORListValQORBaseUnknown_var = QORListVal<QORBaseUnknown_var>;
using QORListValQORUnicodeString = QORListVal<QORUnicodeString>;
