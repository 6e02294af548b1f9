#pragma once

#include <cstdint>

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORGraphicAttributeSet.h"
#include "QORIMdgLink.h"
#include "QORIMdgNode.h"
#include "QORILumGraphNode.h"
#include "QORListVal.h"
#include "QORLumExport.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORPixelImage;

// The graph view's only way to its model: everything the view shows, it asks
// for through this interface, and the model never calls the view.
//
// The library holds no implementation of it. A deriving model (a class
// derived from QORLumGraphViewModelBase) offers it through the tie, one line
// in its source file:
//
//     QOR_TIE_INTERFACE(QORILumGraphViewModel, MyModel)
//
// (TIEQORILumGraphViewModel.h), which forwards each operation to MyModel's
// method of the same name. MyModel must supply the four the base class leaves
// open: GetNodeTexts, GetNodeTooltip, GetNodeBackground and GetLinkAttributes.
//
// The view keeps what it read of the nodes and links until the graph change
// count moves (QORMdgGraphChanges.h): a model whose lists change otherwise
// than through the base's store notes each change itself.
//
// Ownership: lists given to a query are emptied by it, then filled. The
// image of GetNodeImage carries one reference for the caller, who releases
// it; the image of GetNodeBackground stays the model's (the view draws a
// resized copy of it and keeps nothing).
class QORLUM_EXPORT QORILumGraphViewModel : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORILumGraphViewModel)
public:
    // Fixed 32 bits, so any value a caller passes is defined; any nonzero
    // value selects the force-directed layout.
    enum LayoutAlgorithm : std::int32_t {
        LayeredLayout = 0,
        ForceDirectedLayout = 1,
    };

    QORILumGraphViewModel() = default;
    // A copy is a new object with a reference of its own (see QORBaseUnknown).
    //@{
    QORILumGraphViewModel(const QORILumGraphViewModel& other) : QORBaseUnknown(other) {}
    QORILumGraphViewModel& operator=(const QORILumGraphViewModel& other) {
        QORBaseUnknown::operator=(other);
        return *this;
    }
    //@}
    ~QORILumGraphViewModel() override = default;

    // The deriving module's hook for bringing its content up to date; every
    // structural query runs it once first.
    virtual HRESULT Update() = 0;
    // Makes the node that stands for object the active one, the centre of the
    // neighbourhood shown.
    virtual HRESULT SetActiveObject(const QORBaseUnknown_var& object) = 0;
    // The active node, or null.
    virtual QORBaseUnknown_var GetActiveObject() = 0;
    // Every node in the store.
    virtual HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes) = 0;
    // Every link in the store.
    virtual HRESULT GetLinks(QORListValQORBaseUnknown_var& links) = 0;
    // 1 while the nodes need placing: the store changed since the last layout.
    virtual unsigned char IsLayoutNeeded() = 0;
    // The algorithm of the next PerformLayout.
    virtual void SetLayoutAlgorithm(LayoutAlgorithm algorithm) = 0;
    // Places the nodes and routes the links with the chosen algorithm.
    virtual HRESULT PerformLayout() = 0;
    // direct nonzero: the active node's incoming, then outgoing neighbours;
    // 0: the whole neighbourhood, incoming side then outgoing side.
    virtual HRESULT GetConnectedNodes(QORListValQORBaseUnknown_var& nodes, unsigned char direct) = 0;
    // Whether node lies on the incoming (upward) and the outgoing (downward)
    // side of the active node's neighbourhood, 1 or 0 each.
    virtual HRESULT IsConnectedToActiveNode(const QORIMdgNode_var& node, unsigned char& incoming,
                                            unsigned char& outgoing) = 0;
    // The node's text lines, first line first.
    virtual HRESULT GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines) = 0;
    // The node's tooltip text.
    virtual HRESULT GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text) = 0;
    // The name of the node's icon (QORILumGraphNode::GetIcon).
    virtual QORUnicodeString GetNodeIcon(const QORIMdgNode_var& node) = 0;
    // The node's overlay icon and its offsets (QORILumGraphNode::GetIconMask).
    virtual QORUnicodeString GetNodeIconMask(const QORIMdgNode_var& node, int& x, int& y) = 0;
    // The node's image (QORILumGraphNode::GetImage), or null.
    virtual QORPixelImage* GetNodeImage(const QORIMdgNode_var& node) = 0;
    // An image for the node's box of width x height pixels in the given
    // state, or null; it stays the model's, valid until the model goes.
    virtual QORPixelImage* GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width,
                                             int height) = 0;
    // Adjusts in place the attributes the link is drawn with.
    virtual HRESULT GetLinkAttributes(const QORIMdgLink_var& link, int darkBackground,
                                      QORGraphicAttributeSet& attributes) = 0;
    // 1 when all of node's neighbours in that direction are displayed
    // (QORILumGraphNode::IsExpanded).
    virtual unsigned char IsExpanded(const QORIMdgNode_var& node, QORILumGraphNode::GraphDirection direction) = 0;
    // 1 when the link is drawn from its target to its source.
    virtual unsigned char IsLinkInversed(const QORIMdgLink_var& link) = 0;
};

using QORILumGraphViewModel_var = QORVar<QORILumGraphViewModel>;

// {1B628A76-B9B4-4F46-B321-D068E009A869}
QORLUM_EXPORT extern const IID IID_QORILumGraphViewModel;
