/*
 * Supplies the defaults for hosts that treat all repaints alike.
 */
#include "QORViewHost.h"

QORViewHost::~QORViewHost() = default;

int QORViewHost::RequestScrollRepaint(QORViewBase& view) { return RequestRepaint(view); }

bool QORViewHost::RepaintsHighlightOnly() const { return false; }
