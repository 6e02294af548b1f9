#pragma once

#include <iosfwd>
#include <unordered_set>

#include "QORClassMacros.h"
#include "QORIMdgGraphManager.h"
#include "QORIMdgLink.h"
#include "QORIMdgNode.h"
#include "QORListVal.h"
#include "QORPlatformExport.h"
#include "QORUnicodeString.h"

// A plain graph manager holding its nodes and links, for tools and tests.
// It keeps no groups of links: the group operations answer E_NOTIMPL.
//
// The graph holds every node and link once (counted); as nothing else holds
// them, dropping the graph destroys them one by one, however long the paths.
class QOR_PLATFORM_EXPORT QORMdgGraph : public QORIMdgGraphManager {
    QOR_DECLARE_CLASS(QORMdgGraph)
public:
    QORMdgGraph() = default;
    QORMdgGraph(const QORMdgGraph&) = delete;
    QORMdgGraph& operator=(const QORMdgGraph&) = delete;
    ~QORMdgGraph() override;

    // Adds the node (S_FALSE when it is there already) and initialises it.
    HRESULT AddNode(QORIMdgNode* node);
    // Makes an activated QORMdgLinkImpl named name from one node of this graph
    // to another (or the same), initialises it and attaches its source end to
    // from and its target end to to. The new link, with one reference for the
    // caller, goes to *link when link is given. E_INVALIDARG when a node is
    // not in this graph.
    HRESULT AddLink(QORIMdgNode* from, QORIMdgNode* to, const QORUnicodeString& name, QORIMdgLink** link = nullptr);

    HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes) override;
    HRESULT GetLinks(QORListValQORBaseUnknown_var& links) override;
    // The layered layout at its default distances.
    HRESULT PerformLayout() override;
    HRESULT AddGroupOfLinks(QORIMdgGroupOfLinks*& group) override;
    HRESULT GetGroupsOfLinks(QORListValQORBaseUnknown_var& groups) override;
    HRESULT LookForGroupOfLinks(QORIMdgLink* link, QORIMdgGroupOfLinks*& group, int mode) override;
    HRESULT RemoveGroupOfLinks(QORIMdgGroupOfLinks* group) override;
    // The graph is its own source: nothing to bring up to date.
    void ResynchronizeSource() override {}
    void Dump() const override;
    // A readable description (the node and link counts, then each node), for
    // diagnostics; Dump() writes it on the standard error stream.
    void Dump(std::ostream& out) const;

private:
    bool Holds(QORIMdgNode* node) const;

    QORListValQORBaseUnknown_var _Nodes;
    QORListValQORBaseUnknown_var _Links;
    std::unordered_set<const QORBaseUnknown*> _NodeIdentities;  // GetImpl(0) of each node in _Nodes
};
