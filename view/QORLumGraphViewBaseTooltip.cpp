// Tooltips, record ids and replay.

#include <cstring>

#include "QORLumGraphViewBase.h"

namespace {

// A node's record id is its first text line; false when it has no lines.
bool GetFirstLine(const QORILumGraphViewModel_var& model, const QORIMdgNode_var& node, QORUnicodeString& line) {
    QORListValQORUnicodeString lines;
    model->GetNodeTexts(node, lines);
    if (lines.Size() == 0) return false;
    line = lines[1];
    return true;
}

}  // namespace

QORUnicodeString QORLumGraphViewBase::GetTooltip() {
    QORUnicodeString result;
    float x = 0.0f;
    float y = 0.0f;
    GetMousePosition(x, y);
    QORBaseUnknown_var object;
    const HRESULT rc = AnalysePosition(x, y, object);
    if (FAILED(rc) || !object) return result;
    Record("OnTooltip", object);
    if (_GraphModel) _GraphModel->GetNodeTooltip(QORIMdgNode_var(object), result);
    // A tooltip is one block of plain text: tabs become two spaces, carriage
    // returns go, and so do line feeds at either end.
    result.ReplaceSubString("\t", "  ");
    result.Strip(QORUnicodeString::StripAll, U'\r');
    result.Strip(QORUnicodeString::StripBoth, U'\n');
    return result;
}

QORUnicodeString QORLumGraphViewBase::_GetTooltip(const QORBaseUnknown_var& object) {
    Record("OnTooltip", object);
    QORUnicodeString result;
    if (_GraphModel) _GraphModel->GetNodeTooltip(QORIMdgNode_var(object), result);
    return result;
}

QORUnicodeString QORLumGraphViewBase::GetRecordId(QORBaseUnknown_var object) {
    QORUnicodeString id;
    const QORIMdgNode_var node(object);
    if (node && _GraphModel) GetFirstLine(_GraphModel, node, id);
    return id;
}

QORBaseUnknown_var QORLumGraphViewBase::GetReplayObject(const QORUnicodeString& id) {
    if (!_GraphModel) return QORBaseUnknown_var();
    QORListValQORBaseUnknown_var nodes;
    _GraphModel->GetNodes(nodes);
    for (int i = 1; i <= nodes.Size(); ++i) {
        // A node without lines has no id, so the empty id finds nothing.
        QORUnicodeString first;
        if (GetFirstLine(_GraphModel, QORIMdgNode_var(nodes[i]), first) && first == id) return nodes[i];
    }
    return QORBaseUnknown_var();
}

HRESULT QORLumGraphViewBase::Replay(const char* name, QORBaseUnknown_var object) {
    if (name && std::strcmp(name, "OnTooltip") == 0) {
        // Asks again, as the user did, but shows nothing.
        _GetTooltip(object);
        return S_OK;
    }
    return QORScrollableView::Replay(name, object);
}
