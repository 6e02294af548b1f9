// The pointer: hit test, click, leave, highlight, and opening a node's editor.

#include "NodeBox.h"
#include "QORBasicViewController.h"
#include "QORIBuildPath.h"
#include "QORIEdit.h"
#include "QORLumGraphViewBase.h"
#include "QORPathElement.h"

HRESULT QORLumGraphViewBase::AnalysePosition(float x, float y, QORBaseUnknown_var& object, unsigned char& flag1,
                                             unsigned char& flag2) {
    object = nullptr;
    flag1 = 0;
    flag2 = 0;
    float sx = 0.0f;
    float sy = 0.0f;
    _GetDrawOffset(sx, sy);
    const float px = sx + x;
    const float py = sy + y;
    // The list as the last paint left it, in model order: where nodes
    // overlap, the first one wins.
    for (int i = 1; i <= _VisibleNodes.Size(); ++i) {
        const QORIMdgNode_var node(_VisibleNodes[i]);
        if (node && node->IncludeCoords(static_cast<double>(px), static_cast<double>(py))) {
            object = _VisibleNodes[i];
            break;
        }
    }
    return S_OK;
}

HRESULT QORLumGraphViewBase::AnalysePosition(float x, float y, QORBaseUnknown_var& object) {
    unsigned char flag1 = 0;
    unsigned char flag2 = 0;
    return AnalysePosition(x, y, object, flag1, flag2);
}

void QORLumGraphViewBase::OnClick(float x, float y) {
    if (!_GraphController) return;
    QORBaseUnknown_var object;
    AnalysePosition(x, y, object);
    Record("OnClick", object);
    // What a click does is the controller's choice; a click on nothing too.
    _GraphController->HandleClick(object);
}

void QORLumGraphViewBase::OnLeave() { Paint(); }

void QORLumGraphViewBase::UpdateHightlight(QORBaseUnknown* object) {
    if (object) Invalidate();
}

bool QORLumGraphViewBase::GetHighlightArea(const QORBaseUnknown_var& object, float& x1, float& y1, float& x2,
                                           float& y2) {
    const QORIMdgNode_var node(object);
    QORMathPoint2D* p1 = nullptr;
    QORMathPoint2D* p2 = nullptr;
    QORMathPoint2D* p3 = nullptr;
    if (node) node->GetPoints(p1, p2, p3);
    if (!p1 || !p2) return false;
    // The highlight changes the box's background, which reaches beyond the
    // box (its shadow), and a pixel more for the rounding of its place.
    x1 = static_cast<float>(p1->x) - nodebox::kBackgroundLeft - 1.0f;
    y1 = static_cast<float>(p1->y) - 1.0f;
    x2 = static_cast<float>(p2->x) + nodebox::kBackgroundRight + 1.0f;
    y2 = static_cast<float>(p2->y) + nodebox::kBackgroundBottom + 1.0f;
    return true;
}

HRESULT QORLumGraphViewBase::EditNode(const QORIMdgNode_var& node) {
    // The editor belongs to the application object behind the node.
    const QORBaseUnknown_var target = node ? node->GetUnderlyingObject() : QORBaseUnknown_var();
    const QORIEdit_var edit(target);
    if (!edit) return E_FAIL;
    QORPathElement* path = nullptr;
    if (const QORIBuildPath_var builder(target); builder) builder->BuildPath(nullptr, path);
    edit->Activate(path);
    if (path) path->Release();
    return S_OK;
}
