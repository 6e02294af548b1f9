#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORPlatformExport.h"
#include "QORVar.h"

// A group of links that a graph manager may keep (links drawn as one bundle).
// It carries no operations of its own: graph managers hand groups around by
// identity only.
class QOR_PLATFORM_EXPORT QORIMdgGroupOfLinks : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIMdgGroupOfLinks)
};

using QORIMdgGroupOfLinks_var = QORVar<QORIMdgGroupOfLinks>;

// {2FF70D14-746D-49ED-9D26-CF974C2D1C49}
QOR_PLATFORM_EXPORT extern const IID IID_QORIMdgGroupOfLinks;
