#pragma once

#include <utility>
#include <vector>

#include "QORClassMacros.h"
#include "QORIMdgLink.h"
#include "QORMdgConnectorImpl.h"
#include "QORPlatformExport.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

// The graph library's link: a name, an activation flag and one connector per
// end. The link holds its connectors; it holds no node, so links and nodes
// never keep each other alive. As it dies it detaches its connectors from
// their nodes, which then no longer list it.
class QOR_PLATFORM_EXPORT QORMdgLinkImpl : public QORIMdgLink {
    QOR_DECLARE_CLASS(QORMdgLinkImpl)
public:
    // Activated when flag is 1; any other flag makes a link that the
    // neighbourhood walk does not follow.
    QORMdgLinkImpl(const QORUnicodeString& name, int flag);
    QORMdgLinkImpl(const QORMdgLinkImpl&) = delete;
    QORMdgLinkImpl& operator=(const QORMdgLinkImpl&) = delete;
    ~QORMdgLinkImpl() override;

    // Makes the two connectors; S_FALSE, changing nothing, when they exist.
    HRESULT Initialize() override;
    HRESULT Disconnect() override;
    HRESULT GetConnector(int end, QORIMdgConnector*& connector) override;
    HRESULT GetNode(int end, QORIMdgNode*& node) override;
    unsigned char IsActivated() const override { return _Activated; }
    QORUnicodeString GetName() const override { return _Name; }
    void SetRoute(std::vector<QORMathPoint2D> points) override;
    const std::vector<QORMathPoint2D>& GetRoute() const override { return _Route; }
    void SetLabelSize(double width, double height) override;
    void GetLabelSize(double& width, double& height) const override;
    void SetLabelPosition(double x, double y) override;
    bool GetLabelPosition(double& x, double& y) const override;

private:
    QORUnicodeString _Name;
    unsigned char _Activated;
    QORVar<QORMdgConnectorImpl> _Ends[2];  // indexed by QORMdgFrom, QORMdgTo
    std::vector<QORMathPoint2D> _Route;
    double _LabelWidth = 0.0;
    double _LabelHeight = 0.0;
    bool _HasLabelPosition = false;
    QORMathPoint2D _LabelPosition;
};
