#pragma once

// Small deriving modules for model tests: an application object, a node
// class that stands for one (offering QORILumGraphNode through its tie), a
// plain graph-library node that is no QORILumGraphNode, and a model whose
// Update runs a script and whose presentation answers are settable.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QORLumGraphNodeAdapter.h"
#include "QORLumGraphViewModelBase.h"
#include "QORMdgNodeAdapter.h"
#include "TIEQORILumGraphNode.h"
#include "TIEQORILumGraphViewModel.h"

// An object of the application, shown by a node.
class ModelAppObject : public QORBaseUnknown {
    QOR_DECLARE_CLASS(ModelAppObject)
public:
    explicit ModelAppObject(std::string objectName) : name(std::move(objectName)) {}
    std::string name;
};
using ModelAppObject_var = QORVar<ModelAppObject>;

// A displayed node standing for an application object (or for none).
class ModelNode : public QORLumGraphNodeAdapter {
    QOR_DECLARE_CLASS(ModelNode)
public:
    explicit ModelNode(QORBaseUnknown* object = nullptr) : underlying(object) {}

    QORBaseUnknown_var GetUnderlyingObject() override { return underlying; }
    QORUnicodeString GetIcon() { return icon; }
    QORUnicodeString GetIconMask(int& x, int& y) {
        x = maskX;
        y = maskY;
        return mask;
    }
    QORPixelImage* GetImage() override;
    int ConnectedNodesCount(GraphDirection direction) override {
        const int count = neighbours[direction == 0 ? 0 : 1];
        return count < 0 ? QORLumGraphNodeAdapter::ConnectedNodesCount(direction) : count;
    }
    // Gives only the top-left corner when halfPoints is set: a node whose
    // box is not known yet.
    HRESULT GetPoints(QORMathPoint2D*& p1, QORMathPoint2D*& p2, QORMathPoint2D*& p3) override {
        const HRESULT rc = QORLumGraphNodeAdapter::GetPoints(p1, p2, p3);
        if (halfPoints) p2 = nullptr;
        return rc;
    }

    QORBaseUnknown_var underlying;
    QORUnicodeString icon = "I_Node";
    QORUnicodeString mask;
    int maskX = 0;
    int maskY = 0;
    QORPixelImage* image = nullptr;  // given out with a new reference when set
    int neighbours[2] = {-1, -1};    // -1: the adapter's own count
    bool halfPoints = false;
};
using ModelNode_var = QORVar<ModelNode>;

// A graph-library node that does not offer QORILumGraphNode.
class ModelPlainNode : public QORMdgNodeAdapter {
    QOR_DECLARE_CLASS(ModelPlainNode)
public:
    explicit ModelPlainNode(QORBaseUnknown* object = nullptr) : underlying(object) {}
    QORBaseUnknown_var GetUnderlyingObject() override { return underlying; }
    QORBaseUnknown_var underlying;
};

// A model whose Update runs `script` (and counts its calls), returning the
// next code of `updateResults` (S_OK when they run out).
class ModelTestModel : public QORLumGraphViewModelBase {
    QOR_DECLARE_CLASS(ModelTestModel)
public:
    HRESULT Update() override;
    void GetLayoutValues(long& a, long& b) override;
    // Lets a test see the nodes as the layout algorithm reads them.
    HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes) override;

    HRESULT GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines);
    HRESULT GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text);
    QORPixelImage* GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width, int height);
    HRESULT GetLinkAttributes(const QORIMdgLink_var& link, int darkBackground, QORGraphicAttributeSet& attributes);

    // Protected parts of the base, opened for tests.
    using QORLumGraphViewModelBase::_ActiveChanged;
    using QORLumGraphViewModelBase::_Cleanup;
    using QORLumGraphViewModelBase::_CompareNodes;
    using QORLumGraphViewModelBase::_DownTable;
    using QORLumGraphViewModelBase::_GetUnderlyingObject;
    using QORLumGraphViewModelBase::_HashNode;
    using QORLumGraphViewModelBase::_LayoutAlgorithm;
    using QORLumGraphViewModelBase::_LayoutNeeded;
    using QORLumGraphViewModelBase::_NodeTable;
    using QORLumGraphViewModelBase::_SortCompareNodeHandlers;
    using QORLumGraphViewModelBase::_Update;
    using QORLumGraphViewModelBase::_UpTable;

    std::function<void(ModelTestModel&)> script;
    std::vector<HRESULT> updateResults;
    int updates = 0;
    long layoutValues[2] = {0, 0};  // 0, 0: keep the base's values
    // Filled by GetNodes while a layout runs: each node's top-left corner as
    // the algorithm first sees it, in list order.
    std::vector<QORMathPoint2D> seenByLayout;
    bool recordLayoutView = false;
    std::map<std::string, std::vector<std::string>> texts;  // by application object name
};
using ModelTestModel_var = QORVar<ModelTestModel>;

// Helpers that keep tests short.
ModelAppObject_var MakeObject(const std::string& name);
ModelNode_var MakeNode(const ModelAppObject_var& object);
// The application object names of nodes, in list order ("-" for none).
std::vector<std::string> NamesOf(const QORListValQORBaseUnknown_var& nodes);
