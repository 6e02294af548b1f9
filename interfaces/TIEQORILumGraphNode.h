#pragma once

#include "QORILumGraphNode.h"
#include "QORTie.h"

// Offers QORILumGraphNode for a node class that does not inherit it; each
// operation goes to the class's method of the same name, virtually where the
// method is virtual. Entered with QOR_TIE_INTERFACE(QORILumGraphNode, MyNode).
template <class Impl>
class TIEQORILumGraphNode : public QORTie<QORILumGraphNode, Impl> {
public:
    // A tie for implementation, made by the runtime on the first cast.
    TIEQORILumGraphNode(QORBaseUnknown* implementation, QORBaseUnknown* other)
        : QORTie<QORILumGraphNode, Impl>(implementation, other) {}

    QORUnicodeString GetIcon() override { return this->Target()->GetIcon(); }
    QORUnicodeString GetIconMask(int& x, int& y) override { return this->Target()->GetIconMask(x, y); }
    QORPixelImage* GetImage() override { return this->Target()->GetImage(); }
    unsigned char IsExpanded(QORILumGraphNode::GraphDirection direction) override {
        return this->Target()->IsExpanded(direction);
    }
};
