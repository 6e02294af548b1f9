#pragma once

#include "QORLumGraphViewBase.h"

namespace lumgraph {

// The example view: the library's graph view as it is, with a text limit
// that suits names like package names and plant tags.
class AppView : public QORLumGraphViewBase {
    QOR_DECLARE_CLASS(AppView)
public:
    AppView(QORCommand* father, const QORString& name) : QORLumGraphViewBase(father, name) {}

    int GetMaxTextWidth() override { return 160; }
};

}  // namespace lumgraph
