/*
 * Implements a link as two connectors, a route and a label. Initialize must run before
 * GetConnector or GetNode can succeed, since it makes the connectors; a node is reached through
 * the connector that it owns at that moment. Route and label setters count a graph change after
 * storing, so that whoever caches geometry sees the new values once the count moves.
 */
#include "QORMdgLinkImpl.h"

#include <cmath>
#include <new>
#include <utility>

#include "QORIMdgNode.h"
#include "QORMdgGraphChanges.h"

QOR_IMPLEMENT_CLASS(QORMdgLinkImpl, QORIMdgLink, "QORMdg")

namespace {

bool IsEnd(int end) { return end == QORMdgFrom || end == QORMdgTo; }

}  // namespace

QORMdgLinkImpl::QORMdgLinkImpl(const QORUnicodeString& name, int flag) : _Name(name), _Activated(flag == 1 ? 1 : 0) {}

// A connector may outlive the link if someone else holds it, so after leaving its node it must
// also drop its pointer back to the link.
QORMdgLinkImpl::~QORMdgLinkImpl() {
    Disconnect();
    for (auto& end : _Ends) {
        if (end) end->ForgetLink();
    }
}

HRESULT QORMdgLinkImpl::Initialize() {
    if (_Ends[QORMdgFrom]) return S_FALSE;
    for (int end : {QORMdgFrom, QORMdgTo}) {
        auto* connector = new (std::nothrow) QORMdgConnectorImpl(this, end);
        if (!connector) return E_OUTOFMEMORY;
        _Ends[end] = QORVar<QORMdgConnectorImpl>::Adopt(connector);
    }
    return S_OK;
}

// Takes the ends off their nodes but keeps the connectors, so a later Initialize answers S_FALSE.
// An end without a node is passed over, which makes a second call harmless.
HRESULT QORMdgLinkImpl::Disconnect() {
    for (auto& end : _Ends) {
        if (!end) continue;
        QORIMdgNode* owner = nullptr;
        if (SUCCEEDED(end->GetOwnerNode(owner))) {
            owner->RemoveConnector(end);
            owner->Release();
        }
    }
    return S_OK;
}

HRESULT QORMdgLinkImpl::GetConnector(int end, QORIMdgConnector*& connector) {
    connector = nullptr;
    if (!IsEnd(end)) return E_INVALIDARG;
    if (!_Ends[end]) return E_FAIL;
    connector = _Ends[end].get();
    connector->AddRef();
    return S_OK;
}

HRESULT QORMdgLinkImpl::GetNode(int end, QORIMdgNode*& node) {
    node = nullptr;
    if (!IsEnd(end)) return E_INVALIDARG;
    if (!_Ends[end]) return E_FAIL;
    return _Ends[end]->GetOwnerNode(node);
}

void QORMdgLinkImpl::SetLabelSize(double width, double height) {
    _LabelWidth = width;
    _LabelHeight = height;
    QORMdgNoteGraphChange();
}

void QORMdgLinkImpl::GetLabelSize(double& width, double& height) const {
    width = _LabelWidth;
    height = _LabelHeight;
}

void QORMdgLinkImpl::SetLabelPosition(double x, double y) {
    // One non-finite coordinate drops the whole position: (5, NaN) is stored as no position, with
    // the default point in its place.
    _HasLabelPosition = std::isfinite(x) && std::isfinite(y);
    _LabelPosition = _HasLabelPosition ? QORMathPoint2D(x, y) : QORMathPoint2D();
    QORMdgNoteGraphChange();
}

void QORMdgLinkImpl::SetRoute(std::vector<QORMathPoint2D> points) {
    _Route = std::move(points);
    QORMdgNoteGraphChange();
}

bool QORMdgLinkImpl::GetLabelPosition(double& x, double& y) const {
    x = _LabelPosition.x;
    y = _LabelPosition.y;
    return _HasLabelPosition;
}
