#pragma once

#include "QORClassMacros.h"
#include "QORIMdgConnector.h"
#include "QORPlatformExport.h"

// The connector that QORMdgLinkImpl makes for each of its ends.
class QOR_PLATFORM_EXPORT QORMdgConnectorImpl : public QORIMdgConnector {
    QOR_DECLARE_CLASS(QORMdgConnectorImpl)
public:
    // link: the link that owns the connector, kept without a reference.
    QORMdgConnectorImpl(QORIMdgLink* link, int end);
    QORMdgConnectorImpl(const QORMdgConnectorImpl&) = delete;
    QORMdgConnectorImpl& operator=(const QORMdgConnectorImpl&) = delete;

    HRESULT GetOwnerNode(QORIMdgNode*& node) override;
    HRESULT GetPosition(QORMathPoint2D*& point) override;
    HRESULT SetPosition(const QORMathPoint2D& point) override;
    HRESULT GetLink(QORIMdgLink*& link) override;
    int GetEnd() const override { return _End; }
    HRESULT SetOwnerNode(QORIMdgNode* node) override;

    // Called by the owning link as it dies; the connector may outlive it in
    // the hands of a caller.
    void ForgetLink() { _Link = nullptr; }

private:
    QORIMdgNode* _Owner = nullptr;  // no reference: the node holds this connector
    QORIMdgLink* _Link;             // no reference: the link holds this connector
    int _End;
    QORMathPoint2D _Position;
    bool _Placed = false;
};
