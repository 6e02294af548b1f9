/*
 * Keeps the state of one link end: uncounted pointers to its node and link, and a position that
 * counts only while _Placed is set. GetOwnerNode and GetLink add the caller's reference
 * themselves; placing the end or changing its owner also notes a graph change.
 */
#include "QORMdgConnectorImpl.h"

#include "QORIMdgLink.h"
#include "QORIMdgNode.h"
#include "QORMdgGraphChanges.h"

QOR_IMPLEMENT_CLASS(QORMdgConnectorImpl, QORIMdgConnector, "QORMdg")

QORMdgConnectorImpl::QORMdgConnectorImpl(QORIMdgLink* link, int end) : _Link(link), _End(end) {}

HRESULT QORMdgConnectorImpl::GetOwnerNode(QORIMdgNode*& node) {
    node = _Owner;
    if (!node) return E_FAIL;
    node->AddRef();
    return S_OK;
}

HRESULT QORMdgConnectorImpl::GetPosition(QORMathPoint2D*& point) {
    // This is the member's own address, so a later SetPosition changes what an earlier caller's
    // pointer reads.
    point = _Placed ? &_Position : nullptr;
    return point ? S_OK : E_FAIL;
}

HRESULT QORMdgConnectorImpl::SetPosition(const QORMathPoint2D& point) {
    _Position = point;
    _Placed = true;
    QORMdgNoteGraphChange();
    return S_OK;
}

HRESULT QORMdgConnectorImpl::GetLink(QORIMdgLink*& link) {
    link = _Link;
    if (!link) return E_FAIL;
    link->AddRef();
    return S_OK;
}

HRESULT QORMdgConnectorImpl::SetOwnerNode(QORIMdgNode* node) {
    _Owner = node;
    _Placed = false;
    QORMdgNoteGraphChange();
    return S_OK;
}
