/*
 * Turns host events, model changes and key presses into repaints and controller calls. Changes of
 * size, model content or focus each go through an overridable hook that by default ends in
 * Invalidate, which passes the request to the host. A click is hit-tested, recorded and then
 * handed to the controller, while keys act on the focused object instead. Host, model and
 * controller may each be absent.
 */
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
    // Unsubscribes while the view is still whole, since a model that outlives it would otherwise
    // call back into a destroyed view.
    SetModel(nullptr);
    SetController(nullptr);
}

void QORViewBase::SetPosition(int x, int y, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Compared before the fields are overwritten; the hook runs after, so it sees the new
    // rectangle. A pure move asks for no repaint.
    const bool resized = width != _Width || height != _Height;
    _X = x;
    _Y = y;
    _Width = width;
    _Height = height;
    if (resized) OnAfterResized();
}

int QORViewBase::GetHeight() const { return _Height; }

int QORViewBase::Invalidate() {
    // Counted even when there is no host to take the request, so cached shapes still go stale.
    if (!_Host || !_Host->RepaintsHighlightOnly()) ++_Repaints;
    return _Host ? _Host->RequestRepaint(*this) : 0;
}

int QORViewBase::InvalidateScroll() { return _Host ? _Host->RequestScrollRepaint(*this) : 0; }

void QORViewBase::OnAfterResized() { Invalidate(); }

void QORViewBase::SetModel(const QORIViewModel_var& model) {
    // The old model drops the view while _Model still holds it. Binding by itself asks for no
    // repaint.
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

bool QORViewBase::GetHighlightArea(const QORBaseUnknown_var&, float&, float&, float&, float&) { return false; }

HRESULT QORViewBase::AnalysePosition(float, float, QORBaseUnknown_var& object) {
    object = nullptr;
    return S_OK;
}

void QORViewBase::OnClick(float x, float y) {
    QORBaseUnknown_var object;
    AnalysePosition(x, y, object);
    // Recorded first, while the object is as the click found it. A miss is recorded and handed on
    // too, as null.
    Record("OnClick", object);
    if (_Controller) _Controller->HandleClick(object);
}

HRESULT QORViewBase::Record(const char* name, const QORBaseUnknown_var& object) {
    QORApplication* application = QORApplication::MainApplication();
    // Checked before GetRecordId is asked, so ids are worked out only while recording.
    if (!application || !application->IsRecording() || !name) return S_FALSE;
    return application->RecordAction(name, GetRecordId(object));
}

QORUnicodeString QORViewBase::GetRecordId(QORBaseUnknown_var) { return QORUnicodeString(); }

QORBaseUnknown_var QORViewBase::GetReplayObject(const QORUnicodeString&) { return QORBaseUnknown_var(); }

HRESULT QORViewBase::Replay(const char* name, QORBaseUnknown_var object) {
    // Calls the controller directly rather than through OnClick, so a replay needs no hit test and
    // adds nothing to the journal here.
    if (!name || std::strcmp(name, "OnClick") != 0) return E_NOTIMPL;
    return _Controller ? _Controller->HandleClick(object) : E_FAIL;
}

void QORViewBase::SetFocusedObject(const QORBaseUnknown_var& object) {
    // Compared with IsEqual, so another pointer to an equal object neither replaces the focus nor
    // repaints.
    const bool same = object ? object->IsEqual(_Focused) != 0 : !_Focused;
    if (same) return;
    _Focused = object;
    OnFocusChange();
}

void QORViewBase::OnFocusChange() { Invalidate(); }

QORBaseUnknown_var QORViewBase::GetFocusTarget(const QORBaseUnknown_var&, int) { return QORBaseUnknown_var(); }

int QORViewBase::GetKeySide(const QORBaseUnknown_var&, int key) {
    return key == QORKey::KeyUp ? 0 : key == QORKey::KeyDown ? 1 : -1;
}

int QORViewBase::OnKey(int key) {
    switch (key) {
        case QORKey::KeyUp:
        case QORKey::KeyDown:
        case QORKey::KeyLeft:
        case QORKey::KeyRight: {
            const QORBaseUnknown_var target = GetFocusTarget(_Focused, key);
            if (!target) return _Focused ? 1 : 0;
            if (_Focused) {
                // Asked of the object being left, so it comes before SetFocusedObject. With the
                // base GetKeySide, Down sets 1 and a following Left gives -1, which keeps 1. The
                // first arrow, with nothing focused yet, leaves the side alone.
                const int side = GetKeySide(_Focused, key);
                if (side >= 0) _FocusSide = side;
            }
            SetFocusedObject(target);
            return 1;
        }
        case QORKey::KeyEnter: {
            if (!_Focused || !_Controller) return 0;
            // The focus may go with what the controller changes.
            const QORBaseUnknown_var focused = _Focused;
            Record("OnClick", focused);
            _Controller->HandleActivate(focused);
            return 1;
        }
        case QORKey::KeyPlus:
        case QORKey::KeyMinus: {
            if (!_Focused || !_Controller) return 0;
            const QORBaseUnknown_var focused = _Focused;
            // Not recorded, unlike KeyEnter. The last argument is 1 for minus and 0 for plus.
            _Controller->HandleExpand(focused, _FocusSide, key == QORKey::KeyMinus ? 1 : 0);
            return 1;
        }
        case QORKey::KeyEscape:
            if (!_Focused) return 0;
            SetFocusedObject(nullptr);
            return 1;
        default: return 0;
    }
}
