/*
 * Passes each graph view model call on to an object of class Impl, which need not inherit the
 * interface itself. A caller holds the tie as a QORILumGraphViewModel; the tie reaches the model
 * through Model() and returns the result as it comes, with out parameters filled in by the model.
 * Methods are matched by name when the template is instantiated, so a method that Impl and its
 * bases lack is a compile error, not a failure at run time. The tie adds no state of its own, so
 * refreshing and the order of calls are the model's business.
 */
#pragma once

#include "QORILumGraphViewModel.h"
#include "QORTie.h"

// Offers QORILumGraphViewModel for a model class; each operation goes to the
// class's method of the same name (virtually, so overrides in further derived
// classes are reached). Entered with QOR_TIE_INTERFACE(QORILumGraphViewModel, MyModel).
template <class Impl>
class TIEQORILumGraphViewModel : public QORTie<QORILumGraphViewModel, Impl> {
public:
    // A tie for implementation, made by the runtime on the first cast.
    TIEQORILumGraphViewModel(QORBaseUnknown* implementation, QORBaseUnknown* other)
        : QORTie<QORILumGraphViewModel, Impl>(implementation, other) {}

    HRESULT Update() override { return Model()->Update(); }
    HRESULT SetActiveObject(const QORBaseUnknown_var& object) override { return Model()->SetActiveObject(object); }
    QORBaseUnknown_var GetActiveObject() override { return Model()->GetActiveObject(); }
    HRESULT GetNodes(QORListValQORBaseUnknown_var& nodes) override { return Model()->GetNodes(nodes); }
    HRESULT GetLinks(QORListValQORBaseUnknown_var& links) override { return Model()->GetLinks(links); }
    unsigned char IsLayoutNeeded() override { return Model()->IsLayoutNeeded(); }
    void SetLayoutAlgorithm(QORILumGraphViewModel::LayoutAlgorithm algorithm) override {
        Model()->SetLayoutAlgorithm(algorithm);
    }
    HRESULT PerformLayout() override { return Model()->PerformLayout(); }
    HRESULT GetConnectedNodes(QORListValQORBaseUnknown_var& nodes, unsigned char direct) override {
        return Model()->GetConnectedNodes(nodes, direct);
    }
    HRESULT IsConnectedToActiveNode(const QORIMdgNode_var& node, unsigned char& incoming,
                                    unsigned char& outgoing) override {
        return Model()->IsConnectedToActiveNode(node, incoming, outgoing);
    }
    // QORLumGraphViewModelBase itself declares no GetNodeTexts, GetNodeTooltip, GetNodeBackground
    // or GetLinkAttributes, so a model deriving from it supplies them before this template can be
    // used with it.
    HRESULT GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines) override {
        return Model()->GetNodeTexts(node, lines);
    }
    HRESULT GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text) override {
        return Model()->GetNodeTooltip(node, text);
    }
    QORUnicodeString GetNodeIcon(const QORIMdgNode_var& node) override { return Model()->GetNodeIcon(node); }
    QORUnicodeString GetNodeIconMask(const QORIMdgNode_var& node, int& x, int& y) override {
        return Model()->GetNodeIconMask(node, x, y);
    }
    // The pointer is handed on as received, with no reference added or released here, so the
    // ownership rule of the model's method holds for the tie's caller too.
    QORPixelImage* GetNodeImage(const QORIMdgNode_var& node) override { return Model()->GetNodeImage(node); }
    QORPixelImage* GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width,
                                     int height) override {
        return Model()->GetNodeBackground(node, highlighted, selected, width, height);
    }
    HRESULT GetLinkAttributes(const QORIMdgLink_var& link, int darkBackground,
                              QORGraphicAttributeSet& attributes) override {
        return Model()->GetLinkAttributes(link, darkBackground, attributes);
    }
    unsigned char IsExpanded(const QORIMdgNode_var& node, QORILumGraphNode::GraphDirection direction) override {
        return Model()->IsExpanded(node, direction);
    }
    unsigned char IsLinkInversed(const QORIMdgLink_var& link) override { return Model()->IsLinkInversed(link); }

private:
    // Target belongs to a base class that depends on Impl, so the name is found only when written
    // with this->.
    Impl* Model() const { return this->Target(); }
};
