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
    // As RequestRepaint, after the view only moved over its canvas since it
    // last asked for a repaint: a host that keeps its last picture may shift
    // it and paint only what came into sight. By default, RequestRepaint.
    virtual int RequestScrollRepaint(QORViewBase& view);
    // True while the repaints asked for only redraw a moved highlight: the
    // view's drawing is otherwise as it was. False by default.
    virtual bool RepaintsHighlightOnly() const;
};
