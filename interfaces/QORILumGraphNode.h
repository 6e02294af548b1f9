#pragma once

#include <cstdint>

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORLumExport.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORPixelImage;

// What the graph viewer asks of a displayed node beyond the graph library:
// its icons, an extra image, and whether its neighbours in each direction are
// all shown.
//
// A node class (derived from QORLumGraphNodeAdapter, which supplies GetImage
// and IsExpanded) offers the interface in one of two ways:
//
// - Recommended: through the tie, one line in the class's source file,
//
//       QOR_TIE_INTERFACE(QORILumGraphNode, MyNode)
//
//   (TIEQORILumGraphNode.h). The tie forwards every operation to MyNode's
//   method of the same name, so overrides of GetImage and IsExpanded in MyNode
//   or its subclasses are reached.
//
// - By inheritance, `class MyNode : public QORLumGraphNodeAdapter, public
//   QORILumGraphNode`. The object model's base is virtual, so the node keeps
//   one count and one identity, but the adapter's GetImage and IsExpanded do
//   not override the interface's: MyNode must write both forwarders itself,
//       QORPixelImage* GetImage() override { return QORLumGraphNodeAdapter::GetImage(); }
//   and likewise for IsExpanded.
class QORLUM_EXPORT QORILumGraphNode : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORILumGraphNode)
public:
    // Fixed 32 bits, so any value a caller passes is defined; every operation
    // takes a nonzero direction as Outgoing.
    enum GraphDirection : std::int32_t {
        Incoming = 0,  // links that end at the node; its expand button sits on the top edge
        Outgoing = 1,  // links that start at the node; its expand button sits on the bottom edge
    };

    QORILumGraphNode() : QORBaseUnknown() {}
    // A copy is a new object with a reference of its own (see QORBaseUnknown).
    //@{
    QORILumGraphNode(const QORILumGraphNode& other) : QORBaseUnknown(other) {}
    QORILumGraphNode& operator=(const QORILumGraphNode& other) {
        QORBaseUnknown::operator=(other);
        return *this;
    }
    //@}
    ~QORILumGraphNode() override = default;

    // Name of the node's icon, looked up at size 12.
    virtual QORUnicodeString GetIcon() = 0;
    // Name of an icon drawn over the node's icon (empty for none), and its
    // offsets in pixels.
    virtual QORUnicodeString GetIconMask(int& x, int& y) = 0;
    // An image drawn below the node's text, with one reference for the
    // caller, or null.
    virtual QORPixelImage* GetImage() = 0;
    // 1 when all of the node's neighbours in that direction are displayed;
    // 0 when the view must offer that direction's expand button.
    virtual unsigned char IsExpanded(GraphDirection direction) = 0;
};

using QORILumGraphNode_var = QORVar<QORILumGraphNode>;

// {93C07512-4741-4E25-B668-5203FA1CE1B6}
QORLUM_EXPORT extern const IID IID_QORILumGraphNode;
