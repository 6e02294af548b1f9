#pragma once

#include "QORPlatformExport.h"

class QORViewBase;

// The window system side of a view: where its repaint requests go.
class QOR_PLATFORM_EXPORT QORViewHost {
public:
    QORViewHost() = default;
    QORViewHost(const QORViewHost&) = delete;
    QORViewHost& operator=(const QORViewHost&) = delete;
    virtual ~QORViewHost();

    // Asks for the view to be painted soon; nonzero when the request was taken.
    virtual int RequestRepaint(QORViewBase& view) = 0;
};
