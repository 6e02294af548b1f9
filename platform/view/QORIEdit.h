#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORVar.h"

class QORPathElement;

// An object that can open an editor on itself.
class QOR_PLATFORM_EXPORT QORIEdit : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIEdit)
public:
    // path leads from a root to the object, or is null when the object was
    // reached without one. The editor takes its own reference if it keeps it.
    virtual HRESULT Activate(QORPathElement* path) = 0;
};
using QORIEdit_var = QORVar<QORIEdit>;

QOR_PLATFORM_EXPORT extern const IID IID_QORIEdit;
