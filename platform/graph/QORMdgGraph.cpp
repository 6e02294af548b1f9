/*
 * Keeps the nodes and links of one graph and runs the layered layout over them. Nodes must go in
 * first through AddNode, which records each by identity as well as in the list; AddLink then
 * accepts only ends found in that identity set, makes the link and hangs one connector on each
 * end's node. PerformLayout passes the graph itself to a layout object made for that one run.
 */
#include "QORMdgGraph.h"

#include <iostream>
#include <new>

#include "QORMdgAlgoLayoutSugiyamaAdapter.h"
#include "QORMdgLinkImpl.h"
#include "QORMdgNodeAdapter.h"

QOR_IMPLEMENT_CLASS(QORMdgGraph, QORIMdgGraphManager, "QORMdg")

namespace {

// Null for an empty handle and for a node of another implementation; such a node is held like the
// others but is never told its manager.
QORMdgNodeAdapter* AdapterOf(const QORBaseUnknown_var& node) {
    return dynamic_cast<QORMdgNodeAdapter*>(node ? node->GetImpl(0) : nullptr);
}

}  // namespace

// A node may outlive the graph if someone else holds it, and its manager pointer is not counted,
// so it is cleared here.
QORMdgGraph::~QORMdgGraph() {
    for (const auto& node : _Nodes) {
        if (QORMdgNodeAdapter* adapter = AdapterOf(node)) adapter->SetGraphManager(nullptr);
    }
}

// Compares GetImpl(0), not the pointer given, so one object is recognised through different
// interface pointers. The node must not be null.
bool QORMdgGraph::Holds(QORIMdgNode* node) const { return _NodeIdentities.count(node->GetImpl(0)) != 0; }

HRESULT QORMdgGraph::AddNode(QORIMdgNode* node) {
    if (!node) return E_POINTER;
    if (Holds(node)) return S_FALSE;
    const QORBaseUnknown_var handle(node);
    _Nodes.Append(handle);
    _NodeIdentities.insert(node->GetImpl(0));
    if (QORMdgNodeAdapter* adapter = AdapterOf(handle)) adapter->SetGraphManager(this);
    node->Initialize();
    return S_OK;
}

HRESULT QORMdgGraph::AddLink(QORIMdgNode* from, QORIMdgNode* to, const QORUnicodeString& name, QORIMdgLink** link) {
    if (link) *link = nullptr;
    if (!from || !to) return E_POINTER;
    if (!Holds(from) || !Holds(to)) return E_INVALIDARG;
    auto* made = new (std::nothrow) QORMdgLinkImpl(name, 1);
    if (!made) return E_OUTOFMEMORY;
    const QORIMdgLink_var handle = QORIMdgLink_var::Adopt(made);
    HRESULT rc = handle->Initialize();
    if (FAILED(rc)) return rc;
    for (auto [end, node] : {std::pair{QORMdgFrom, from}, std::pair{QORMdgTo, to}}) {
        QORIMdgConnector* connector = nullptr;
        handle->GetConnector(end, connector);
        rc = node->AddConnector(connector);
        connector->Release();
        // When the second end fails, the first is already attached; Disconnect takes it off again,
        // and the link reaches _Links only after both succeed.
        if (FAILED(rc)) {
            handle->Disconnect();
            return rc;
        }
    }
    _Links.Append(QORBaseUnknown_var(handle.get()));
    if (link) {
        *link = handle.get();
        handle->AddRef();
    }
    return S_OK;
}

HRESULT QORMdgGraph::GetNodes(QORListValQORBaseUnknown_var& nodes) {
    nodes = _Nodes;
    return S_OK;
}

HRESULT QORMdgGraph::GetLinks(QORListValQORBaseUnknown_var& links) {
    links = _Links;
    return S_OK;
}

HRESULT QORMdgGraph::PerformLayout() {
    auto* algorithm = new (std::nothrow) QORMdgAlgoLayoutSugiyamaAdapter;
    if (!algorithm) return E_OUTOFMEMORY;
    QORListValQORBaseUnknown_var placed;
    const HRESULT rc = algorithm->DoLayout(this, &placed);
    algorithm->Release();
    return rc;
}

HRESULT QORMdgGraph::AddGroupOfLinks(QORIMdgGroupOfLinks*&) { return E_NOTIMPL; }
HRESULT QORMdgGraph::GetGroupsOfLinks(QORListValQORBaseUnknown_var&) { return E_NOTIMPL; }
HRESULT QORMdgGraph::LookForGroupOfLinks(QORIMdgLink*, QORIMdgGroupOfLinks*&, int) { return E_NOTIMPL; }
HRESULT QORMdgGraph::RemoveGroupOfLinks(QORIMdgGroupOfLinks*) { return E_NOTIMPL; }

void QORMdgGraph::Dump() const { Dump(std::cerr); }

void QORMdgGraph::Dump(std::ostream& out) const {
    out << "graph: " << _Nodes.Size() << " nodes, " << _Links.Size() << " links\n";
    for (const auto& node : _Nodes) {
        if (const QORIMdgNode_var n(node); n) n->Dump(out);
    }
}
