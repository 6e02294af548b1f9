#pragma once

// The smallest deriving module: application objects with a name, a node
// class offering QORILumGraphNode, a model offering QORILumGraphViewModel
// that shows a fixed set of objects and links, and a view. It is built
// against the installed headers only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QORLumGraphNodeAdapter.h"
#include "QORLumGraphViewBase.h"
#include "QORLumGraphViewModelBase.h"

namespace consumer {

class Object : public QORBaseUnknown {
    QOR_DECLARE_CLASS(Object)
public:
    explicit Object(std::string objectName) : name(std::move(objectName)) {}
    const std::string name;
};
using Object_var = QORVar<Object>;

class Node : public QORLumGraphNodeAdapter {
    QOR_DECLARE_CLASS(Node)
public:
    explicit Node(const Object_var& object);

    QORBaseUnknown_var GetUnderlyingObject() override { return QORBaseUnknown_var(_Object.get()); }
    QORUnicodeString GetIcon() { return QORUnicodeString(); }
    QORUnicodeString GetIconMask(int& x, int& y);
    const Object_var& GetObject() const { return _Object; }

private:
    Object_var _Object;
};
using Node_var = QORVar<Node>;

// Shows every object, each as two lines (its name, then "consumer object"),
// and the links between them given by index; links in kLinkColour.
inline constexpr std::uint32_t kLinkColour = 0x204060FFu;

class Model : public QORLumGraphViewModelBase {
    QOR_DECLARE_CLASS(Model)
public:
    Model(const std::vector<std::string>& names, std::vector<std::pair<int, int>> links);

    HRESULT Update() override;
    HRESULT GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines);
    HRESULT GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text);
    // No background image: the view draws the box itself.
    QORPixelImage* GetNodeBackground(const QORIMdgNode_var& node, int highlighted, int selected, int width, int height);
    HRESULT GetLinkAttributes(const QORIMdgLink_var& link, int darkBackground, QORGraphicAttributeSet& attributes);

    const Object_var& ObjectAt(std::size_t index) const { return _Nodes.at(index)->GetObject(); }

private:
    std::vector<Node_var> _Nodes;
    std::vector<std::pair<int, int>> _LinkEnds;
    bool _Filled = false;
};
using Model_var = QORVar<Model>;

class View : public QORLumGraphViewBase {
    QOR_DECLARE_CLASS(View)
public:
    View() : QORLumGraphViewBase(nullptr, "consumer") {}
};

// The first line the model gives for a node.
std::string FirstLine(const Object& object);

}  // namespace consumer
