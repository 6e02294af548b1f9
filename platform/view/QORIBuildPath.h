#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORVar.h"

class QORPathElement;

// An object that knows the path from a root down to itself.
class QOR_PLATFORM_EXPORT QORIBuildPath : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIBuildPath)
public:
    // context: a path to continue from, or null to start at the root. path is
    // set to a new path with one reference for the caller, or null.
    virtual HRESULT BuildPath(QORPathElement* context, QORPathElement*& path) = 0;
};
using QORIBuildPath_var = QORVar<QORIBuildPath>;

QOR_PLATFORM_EXPORT extern const IID IID_QORIBuildPath;
