/*
 * Gives model tests nodes and a model whose answers come from public fields that the test sets
 * beforehand. An update runs the test's script on the model itself, so the script can change the
 * model before the result code is returned. Texts, tooltips and name lists all go from a node to
 * its underlying object and read that object's name, so a node standing for no object needs its
 * own answer in each.
 */
#include "ModelFixtures.h"

#include "QORPixelImage.h"

QOR_IMPLEMENT_CLASS(ModelAppObject, QORBaseUnknown, "ModelTests")
QOR_IMPLEMENT_CLASS(ModelNode, QORLumGraphNodeAdapter, "ModelTests")
QOR_IMPLEMENT_CLASS(ModelPlainNode, QORMdgNodeAdapter, "ModelTests")
QOR_IMPLEMENT_CLASS(ModelTestModel, QORLumGraphViewModelBase, "ModelTests")
QOR_TIE_INTERFACE(QORILumGraphNode, ModelNode);
QOR_TIE_INTERFACE(QORILumGraphViewModel, ModelTestModel);

QORPixelImage* ModelNode::GetImage() {
    if (image) image->AddRef();
    return image;
}

// The count rises before the script runs, so a script reading updates sees 1 on the first call.
// Each call uses up one code: {E_FAIL, S_OK} fails once, then succeeds from there on.
HRESULT ModelTestModel::Update() {
    ++updates;
    if (script) script(*this);
    if (updateResults.empty()) return S_OK;
    const HRESULT rc = updateResults.front();
    updateResults.erase(updateResults.begin());
    return rc;
}

void ModelTestModel::GetLayoutValues(long& a, long& b) {
    QORLumGraphViewModelBase::GetLayoutValues(a, b);
    // One non-zero entry replaces both values: {0, 5} gives a = 0 and b = 5.
    if (layoutValues[0] != 0 || layoutValues[1] != 0) {
        a = layoutValues[0];
        b = layoutValues[1];
    }
}

HRESULT ModelTestModel::GetNodes(QORListValQORBaseUnknown_var& nodes) {
    const HRESULT rc = QORLumGraphViewModelBase::GetNodes(nodes);
    // Only the first non-empty list is recorded, as later calls could see boxes already moved;
    // clear seenByLayout to record again. (-1, -1) keeps the place of a node without a corner.
    if (recordLayoutView && seenByLayout.empty()) {
        for (const auto& entry : nodes) {
            const QORIMdgNode_var node(entry);
            QORMathPoint2D* p1 = nullptr;
            QORMathPoint2D* p2 = nullptr;
            QORMathPoint2D* p3 = nullptr;
            if (node) node->GetPoints(p1, p2, p3);
            seenByLayout.push_back(p1 ? *p1 : QORMathPoint2D(-1, -1));
        }
    }
    return rc;
}

HRESULT ModelTestModel::GetNodeTexts(const QORIMdgNode_var& node, QORListValQORUnicodeString& lines) {
    lines.RemoveAll(0);
    const ModelAppObject_var object(node ? node->GetUnderlyingObject() : QORBaseUnknown_var());
    if (!object) return E_FAIL;
    const auto found = texts.find(object->name);
    // A name mapped to an empty vector gives no lines at all, unlike a missing name.
    if (found == texts.end()) {
        lines.Append(QORUnicodeString(object->name));
    } else {
        for (const auto& line : found->second) lines.Append(QORUnicodeString(line));
    }
    return S_OK;
}

HRESULT ModelTestModel::GetNodeTooltip(const QORIMdgNode_var& node, QORUnicodeString& text) {
    const ModelAppObject_var object(node ? node->GetUnderlyingObject() : QORBaseUnknown_var());
    text = object ? QORUnicodeString(object->name) : QORUnicodeString();
    return S_OK;
}

QORPixelImage* ModelTestModel::GetNodeBackground(const QORIMdgNode_var&, int, int, int, int) { return nullptr; }

HRESULT ModelTestModel::GetLinkAttributes(const QORIMdgLink_var&, int, QORGraphicAttributeSet&) { return S_OK; }

ModelAppObject_var MakeObject(const std::string& name) { return ModelAppObject_var::Adopt(new ModelAppObject(name)); }

ModelNode_var MakeNode(const ModelAppObject_var& object) { return ModelNode_var::Adopt(new ModelNode(object)); }

std::vector<std::string> NamesOf(const QORListValQORBaseUnknown_var& nodes) {
    std::vector<std::string> names;
    for (const auto& entry : nodes) {
        const QORIMdgNode_var node(entry);
        const ModelAppObject_var object(node ? node->GetUnderlyingObject() : QORBaseUnknown_var());
        names.push_back(object ? object->name : "-");
    }
    return names;
}
