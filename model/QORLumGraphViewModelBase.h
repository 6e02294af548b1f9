#pragma once

#include <memory>

#include "QORClassMacros.h"
#include "QORIMdgGraphManager.h"
#include "QORIMdgGroupOfLinks.h"
#include "QORIMdgLink.h"
#include "QORIMdgNode.h"
#include "QORILumGraphNode.h"
#include "QORILumGraphViewModel.h"
#include "QORListVal.h"
#include "QORMdgDirection.h"
#include "QORLumExport.h"
#include "QORSysSimpleHashTable.h"
#include "QORViewModel.h"

class QORMdgAlgoLayoutAdapter;
class QORPixelImage;

// The base of every graph view model: the node and link store, node identity,
// the active node and its neighbourhood, and the layout driver.
//
// A deriving model overrides Update, where it fills the store with AddNode
// and AddLink; answers GetNodeTexts, GetNodeTooltip, GetNodeBackground and
// GetLinkAttributes; and offers QORILumGraphViewModel through its tie
// (TIEQORILumGraphViewModel.h). The model is also the graph library's
// QORIMdgGraphManager, through a tie the library registers for this class.
//
// Identity: a node stands for an application object (its
// GetUnderlyingObject); two node objects for one application object are one
// node here, and an application object finds the node that stands for it.
//
// Every structural query (GetNodes, GetLinks, GetConnectedNodes,
// PerformLayout) first runs _Update: the deriving Update, then, after a
// change of active node, the walk of the new neighbourhood.
class QORLUM_EXPORT QORLumGraphViewModelBase : public QORViewModel {
    QOR_DECLARE_CLASS(QORLumGraphViewModelBase)
public:
    QORLumGraphViewModelBase();
    // A copy has the layout choice, the active node, both lists and both
    // flags of its source, and tables of its own with the same entries.
    QORLumGraphViewModelBase(const QORLumGraphViewModelBase& other);
    // Takes the same as the copy; a model assigned to itself is unchanged.
    QORLumGraphViewModelBase& operator=(const QORLumGraphViewModelBase& other);
    ~QORLumGraphViewModelBase() override;

    // The deriving module's hook; the base has nothing to show (E_NOTIMPL).
    virtual HRESULT Update();
    // Makes the node standing for object active (none when object is not a
    // graph node); the same application object again changes nothing.
    virtual HRESULT SetActiveObject(const QORBaseUnknown_var& object);
    // \copydoc QORILumGraphViewModel::GetActiveObject
    virtual QORBaseUnknown_var GetActiveObject();
    // \copydoc QORILumGraphViewModel::GetNodes
    virtual HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes);
    // Only the links made through AddLink, in creation order.
    virtual HRESULT GetLinks(QORListValQORBaseUnknown_var& links);
    // \copydoc QORILumGraphViewModel::IsLayoutNeeded
    virtual unsigned char IsLayoutNeeded();
    // Takes effect at the next PerformLayout; does not ask for one.
    virtual void SetLayoutAlgorithm(QORILumGraphViewModel::LayoutAlgorithm algorithm);
    // The way the layered layout runs (QORMdgAlgoLayoutSugiyamaAdapter::
    // SetDirection), top to bottom until set; the force-directed layout has
    // none. Takes effect at the next PerformLayout; does not ask for one.
    virtual void SetLayoutDirection(QORMdgDirection direction);
    // What SetLayoutDirection gave.
    QORMdgDirection GetLayoutDirection() const { return _LayoutDirection; }
    // Sorts the nodes and runs the chosen algorithm over this model; the
    // layout then counts as done, even when the algorithm failed.
    virtual HRESULT PerformLayout();
    // \copydoc QORILumGraphViewModel::GetConnectedNodes
    virtual HRESULT GetConnectedNodes(QORListValQORBaseUnknown_var& nodes, unsigned char direct);
    // Reads the neighbourhood as it stands; does not refresh it.
    virtual HRESULT IsConnectedToActiveNode(const QORIMdgNode_var& node, unsigned char& incoming,
                                            unsigned char& outgoing);
    // \copydoc QORILumGraphViewModel::GetNodeIcon
    virtual QORUnicodeString GetNodeIcon(const QORIMdgNode_var& node);
    // \copydoc QORILumGraphViewModel::GetNodeIconMask
    virtual QORUnicodeString GetNodeIconMask(const QORIMdgNode_var& node, int& x, int& y);
    // The node's image, with the node's reference going to the caller.
    virtual QORPixelImage* GetNodeImage(const QORIMdgNode_var& node);
    // A node that is not a QORILumGraphNode counts as expanded.
    virtual unsigned char IsExpanded(const QORIMdgNode_var& node, QORILumGraphNode::GraphDirection direction);
    // \copydoc QORILumGraphViewModel::IsLinkInversed
    virtual unsigned char IsLinkInversed(const QORIMdgLink_var& link);

    // Called for every node by _Cleanup, after the node's Disconnect.
    virtual void CleanupNode(const QORIMdgNode_var& node);
    // Makes the link object for AddLink: an activated QORMdgLinkImpl.
    virtual QORIMdgLink_var CreateNewLink(const QORIMdgNode_var& from, const QORIMdgNode_var& to,
                                          const QORUnicodeString& name);
    // The layered algorithm's defaults, in canvas units: the gap between
    // layers and the gap between neighbouring boxes.
    //@{
    static constexpr long kDefaultLayerGap = 162;
    static constexpr long kDefaultBoxGap = 60;
    //@}
    // The layered algorithm's two values: a the gap between layers, b the gap
    // between neighbouring boxes; the base gives the defaults above.
    virtual void GetLayoutValues(long& a, long& b);
    // Called with the algorithm PerformLayout is about to run, after its
    // values are set: a deriving model's place to give it more (layers for
    // nodes, which points to keep). The base adds nothing.
    virtual void ConfigureLayout(QORMdgAlgoLayoutAdapter& algorithm);
    // E_FAIL for a null node or one whose application object is there already.
    virtual HRESULT AddNode(const QORIMdgNode_var& node);

    // 1 when a node standing for object's application object is in the store.
    unsigned char Contains(const QORBaseUnknown_var& object);
    // Records node on the requested sides of the neighbourhood and, if it is
    // new there, walks on from it: upwards through incoming nodes, downwards
    // through activated outgoing links, depth first in list order.
    HRESULT AddConnectedNodes(const QORIMdgNode_var& node, unsigned char incoming, unsigned char outgoing);
    // E_FAIL for a null end or when a link from -> to exists already.
    HRESULT AddLink(const QORIMdgNode_var& from, const QORIMdgNode_var& to, const QORUnicodeString& name);

    //@{
    // The model keeps no groups of links: these answer E_FAIL.
    HRESULT AddGroupOfLinks(QORIMdgGroupOfLinks*& group);
    HRESULT GetGroupsOfLinks(QORListValQORBaseUnknown_var& groups);
    HRESULT LookForGroupOfLinks(QORIMdgLink* link, QORIMdgGroupOfLinks*& group, int mode);
    HRESULT RemoveGroupOfLinks(QORIMdgGroupOfLinks* group);
    //@}
    //@{
    // The graph manager's synchronisation and dump hooks: nothing to do here.
    void ResynchronizeSource();
    void Dump() const;
    //@}

protected:
    // Runs Update, then walks the neighbourhood again after a change of active
    // node; gives what Update gave.
    HRESULT _Update();
    // Disconnects and drops every node and link, and forgets the
    // neighbourhood (it is walked again at the next refresh).
    void _Cleanup();

    // The node table's hash and equality: by the implementation of the node's
    // application object, so two nodes for one object are one entry.
    //@{
    static unsigned int _HashNode(QORBaseUnknown* p);
    static int _CompareNodes(QORBaseUnknown* a, QORBaseUnknown* b);
    //@}
    // What object stands for: a node's application object, any other object
    // itself.
    static QORBaseUnknown_var _GetUnderlyingObject(const QORBaseUnknown_var& object);
    // Orders two node handles by the identity of their application objects,
    // as PerformLayout sorts the nodes.
    static int _SortCompareNodeHandlers(QORBaseUnknown_var* a, QORBaseUnknown_var* b);

    // The algorithm of the next PerformLayout.
    QORILumGraphViewModel::LayoutAlgorithm _LayoutAlgorithm;
    // The layered layout's direction (SetLayoutDirection).
    QORMdgDirection _LayoutDirection = QORMdgDirection::TopToBottom;
    // The active node, or null.
    QORIMdgNode_var _ActiveNode;
    // The store: every node and every link, in the order added.
    //@{
    QORListValQORBaseUnknown_var _Nodes;
    QORListValQORBaseUnknown_var _Links;
    //@}
    // The store's nodes by identity (see _HashNode); null until the first node.
    std::unique_ptr<QORSysSimpleHashTable> _NodeTable;
    // The nodes of the neighbourhood's incoming and outgoing sides; null until
    // it is walked.
    //@{
    std::unique_ptr<QORSysSimpleHashTable> _UpTable;
    std::unique_ptr<QORSysSimpleHashTable> _DownTable;
    //@}
    // 1 while a layout is needed; a deriving Update sets it when it changes the
    // store.
    unsigned char _LayoutNeeded;
    // 1 from a change of active node until _Update walks the new neighbourhood.
    unsigned char _ActiveChanged;

private:
    static std::unique_ptr<QORSysSimpleHashTable> _NewNodeTable();
    static std::unique_ptr<QORSysSimpleHashTable> _NewNeighbourhoodTable();
};
