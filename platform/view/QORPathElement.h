#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORListVal.h"

// A path of objects from a root down to the object it leads to (the leaf),
// e.g. the object an editor opens. Counted; holds a reference on each object.
class QOR_PLATFORM_EXPORT QORPathElement : public QORBaseUnknown {
    QOR_DECLARE_CLASS(QORPathElement)
public:
    // Adds object below the current leaf; it becomes the leaf.
    void Append(const QORBaseUnknown_var& object) { _Objects.Append(object); }
    // The number of objects on the path.
    int Size() const { return _Objects.Size(); }
    // Positions 1 (the root) to Size() (the leaf).
    QORBaseUnknown_var GetObject(int position) const { return _Objects[position]; }
    // Null for an empty path.
    QORBaseUnknown_var GetLeaf() const { return Size() ? _Objects[Size()] : QORBaseUnknown_var(); }

private:
    QORListValQORBaseUnknown_var _Objects;
};
