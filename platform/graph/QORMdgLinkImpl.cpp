#include "QORMdgLinkImpl.h"

#include <new>

#include "QORIMdgNode.h"

QOR_IMPLEMENT_CLASS(QORMdgLinkImpl, QORIMdgLink, "QORMdg")

namespace {

bool IsEnd(int end) { return end == QORMdgFrom || end == QORMdgTo; }

}  // namespace

QORMdgLinkImpl::QORMdgLinkImpl(const QORUnicodeString& name, int flag)
    : _Name(name), _Activated(flag == 1 ? 1 : 0) {}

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
