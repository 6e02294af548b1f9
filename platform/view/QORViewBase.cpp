#include "QORViewBase.h"

#include <algorithm>
#include <cstring>

#include "QORApplication.h"
#include "QORBasicViewController.h"
#include "QORKey.h"
#include "QORViewHost.h"

QOR_IMPLEMENT_CLASS(QORViewBase, QORCommand, "QORView")

QORViewBase::QORViewBase(QORCommand* father, const QORString& name) : QORCommand(father, name) {}

QORViewBase::~QORViewBase() {
    SetModel(nullptr);
    SetController(nullptr);
}

void QORViewBase::SetPosition(int x, int y, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const bool resized = width != _Width || height != _Height;
    _X = x;
    _Y = y;
    _Width = width;
    _Height = height;
    if (resized) OnAfterResized();
}

int QORViewBase::GetHeight() const { return _Height; }

int QORViewBase::Invalidate() { return _Host ? _Host->RequestRepaint(*this) : 0; }

void QORViewBase::OnAfterResized() { Invalidate(); }

void QORViewBase::SetModel(const QORIViewModel_var& model) {
    if (_Model) _Model->UnRegisterUpdateEvent(this);
    _Model = model;
    if (_Model) _Model->RegisterUpdateEvent(this);
}

void QORViewBase::OnModelChange() { Invalidate(); }

void QORViewBase::OnEvent(QORCallbackManager* sender, const QORString& event, void* data) {
    if (event == QORString(QORIViewModel::ModelChangeEvent)) {
        OnModelChange();
    } else {
        QORCommand::OnEvent(sender, event, data);
    }
}

void QORViewBase::SetController(QORBasicViewController* controller) { _Controller = controller; }

void QORViewBase::SetMousePosition(float x, float y) {
    _MouseX = x;
    _MouseY = y;
}

HRESULT QORViewBase::GetMousePosition(float& x, float& y) const {
    x = _MouseX;
    y = _MouseY;
    return S_OK;
}

void QORViewBase::UpdateHightlight(QORBaseUnknown*) {}

HRESULT QORViewBase::AnalysePosition(float, float, QORBaseUnknown_var& object) {
    object = nullptr;
    return S_OK;
}

void QORViewBase::OnClick(float x, float y) {
    QORBaseUnknown_var object;
    AnalysePosition(x, y, object);
    Record("OnClick", object);
    if (_Controller) _Controller->HandleClick(object);
}

HRESULT QORViewBase::Record(const char* name, const QORBaseUnknown_var& object) {
    QORApplication* application = QORApplication::MainApplication();
    if (!application || !application->IsRecording() || !name) return S_FALSE;
    return application->RecordAction(name, GetRecordId(object));
}

QORUnicodeString QORViewBase::GetRecordId(QORBaseUnknown_var) { return QORUnicodeString(); }

QORBaseUnknown_var QORViewBase::GetReplayObject(const QORUnicodeString&) { return QORBaseUnknown_var(); }

HRESULT QORViewBase::Replay(const char* name, QORBaseUnknown_var object) {
    if (!name || std::strcmp(name, "OnClick") != 0) return E_NOTIMPL;
    return _Controller ? _Controller->HandleClick(object) : E_FAIL;
}

void QORViewBase::SetFocusedObject(const QORBaseUnknown_var& object) {
    const bool same = object ? object->IsEqual(_Focused) != 0 : !_Focused;
    if (same) return;
    _Focused = object;
    Invalidate();
}

int QORViewBase::OnKey(int key) {
    if (key != QORKey::KeyEscape || !_Focused) return 0;
    SetFocusedObject(nullptr);
    return 1;
}
