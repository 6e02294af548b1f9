#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORHResult.h"
#include "QORIMdgConnector.h"
#include "QORPlatformExport.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORIMdgNode;

// A directed link between two nodes, one connector at each end.
class QOR_PLATFORM_EXPORT QORIMdgLink : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIMdgLink)
public:
    // Called once on a new link, before its connectors are used: makes them.
    virtual HRESULT Initialize() = 0;
    // Detaches both connectors from their nodes, so that neither node lists
    // the link or the other node any more. The link keeps its connectors.
    virtual HRESULT Disconnect() = 0;
    // The connector at end QORMdgFrom or QORMdgTo, with one reference for the
    // caller; null before Initialize (E_FAIL) or for another end (E_INVALIDARG).
    virtual HRESULT GetConnector(int end, QORIMdgConnector*& connector) = 0;
    // The node attached at that end, with one reference for the caller, or
    // null (E_FAIL) when that end is attached to no node.
    virtual HRESULT GetNode(int end, QORIMdgNode*& node) = 0;
    // 1 for a link that is followed when the neighbourhood is walked.
    virtual unsigned char IsActivated() const = 0;
    virtual QORUnicodeString GetName() const = 0;
};

using QORIMdgLink_var = QORVar<QORIMdgLink>;

// {EB5D72D1-975B-489D-9940-29C1202AD8EE}
QOR_PLATFORM_EXPORT extern const IID IID_QORIMdgLink;
