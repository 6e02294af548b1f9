#pragma once

#include "QORCommand.h"
#include "QORIViewModel.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORBasicViewController;
class QORViewHost;
class QORVidLayScrollable;

// A view: a rectangle of a window, a command of the command tree, bound to a
// model and optionally a controller. The host (a window or the headless host
// of tests) calls the event operations; derived views override them.
//
// The view holds one reference on its model and on its controller. The host
// and the layout widget are not owned and must outlive their use by the view.
class QOR_PLATFORM_EXPORT QORViewBase : public QORCommand {
    QOR_DECLARE_CLASS(QORViewBase)
public:
    // A view under father named name, with no model, controller or host.
    QORViewBase(QORCommand* father, const QORString& name);
    ~QORViewBase() override;

    //@{
    // Position in the father's window and size of the view's window, in
    // the view's units (pixels, unless a zoomed host says otherwise: see
    // QORScrollableView). A negative size counts as 0. A change of size
    // calls OnAfterResized.
    void SetPosition(int x, int y, int width, int height);
    int GetX() const { return _X; }
    int GetY() const { return _Y; }
    int GetWidth() const { return _Width; }
    virtual int GetHeight() const;
    //@}

    // Asks the host to repaint the view; the host then calls its Paint. Gives
    // the host's answer, 0 without a host.
    virtual int Invalidate();
    // Asks for a repaint after the view only moved over its canvas: nothing
    // it draws changed, its window shows another part of it (see
    // QORViewHost::RequestScrollRepaint).
    int InvalidateScroll();
    // How many repaints other than scrolls and highlight moves (see
    // QORViewHost::RepaintsHighlightOnly) were asked for so far: while it
    // stays, what a paint worked out in the canvas's units (the shapes of
    // links, the places of buttons) holds for the next one.
    unsigned GetRepaintCount() const { return _Repaints; }
    virtual void OnAfterResized();  // repaints

    // Binds the model (null unbinds); the view then hears its changes.
    void SetModel(const QORIViewModel_var& model);
    // The model bound, or null.
    QORIViewModel_var GetModel() const { return _Model; }
    virtual void OnModelChange();  // repaints
    void OnEvent(QORCallbackManager* sender, const QORString& event, void* data) override;

    // The controller that the base OnClick and Replay hand clicks to. The
    // view holds no reference on it: whoever binds it keeps it alive and
    // unbinds it (null) before letting it go.
    void SetController(QORBasicViewController* controller);
    // The controller bound, or null.
    QORBasicViewController* GetController() const { return _Controller; }

    // The host that repaints the view (not owned), or null.
    void SetHost(QORViewHost* host) { _Host = host; }
    // The dialog-layout widget that hosts the view, or null.
    void SetLayoutWidget(QORVidLayScrollable* widget) { _LayoutWidget = widget; }

    // The pointer in window coordinates, as the host last reported it.
    void SetMousePosition(float x, float y);
    // The pointer as SetMousePosition last gave it; (0, 0) before.
    HRESULT GetMousePosition(float& x, float& y) const;

    // Events, called by the host. The base implementations:
    virtual void UpdateState() {}                           // nothing
    virtual void UpdateHightlight(QORBaseUnknown* object);  // nothing
    // The part of the canvas (canvas units) whose drawing changes with
    // object's highlight, so that a host repaints only that when the
    // highlight moves; the base gives false: not known, all is repainted.
    virtual bool GetHighlightArea(const QORBaseUnknown_var& object, float& x1, float& y1, float& x2, float& y2);
    // object: what lies at window point (x, y); the base finds nothing.
    virtual HRESULT AnalysePosition(float x, float y, QORBaseUnknown_var& object);
    // Hit-tests, records "OnClick" and hands the object to the controller.
    virtual void OnClick(float x, float y);
    // The pointer left the window; the base does nothing.
    virtual void OnLeave() {}  // nothing
    // The text of the tooltip at the pointer; the base's is empty.
    virtual QORUnicodeString GetTooltip() { return QORUnicodeString(); }

    // Keyboard focus: one object the keys act on, drawn apart from the
    // highlight and the selection; null when none. A change calls
    // OnFocusChange.
    void SetFocusedObject(const QORBaseUnknown_var& object);
    // The focused object, or null.
    QORBaseUnknown_var GetFocusedObject() const { return _Focused; }
    // The side (0 incoming, 1 outgoing) KeyPlus and KeyMinus act on: the
    // side of the last arrow that moved the focus and has one (GetKeySide);
    // at first 1.
    int GetFocusSide() const { return _FocusSide; }
    // A key (QORKey) pressed while the view has the keyboard; nonzero when
    // the view used it. The base: an arrow moves the focus to
    // GetFocusTarget's object (and is used while there is a focus or a
    // target); KeyEnter records "OnClick" on the focused object and hands it
    // to the controller's HandleActivate; KeyPlus and KeyMinus hand it to
    // HandleExpand on the focus side; KeyEscape clears the focus.
    virtual int OnKey(int key);
    // Where an arrow key (QORKey) takes the focus from object (null: no focus
    // yet); null for nowhere. The base has no objects: null.
    virtual QORBaseUnknown_var GetFocusTarget(const QORBaseUnknown_var& from, int key);
    // The side (0 incoming, 1 outgoing) an arrow key (QORKey) moves the focus
    // from object towards, -1 for an arrow along a side. The base: Up 0,
    // Down 1, the others -1.
    virtual int GetKeySide(const QORBaseUnknown_var& from, int key);
    // After the focused object changed; the base repaints.
    virtual void OnFocusChange();

    // Recording. Record asks GetRecordId for the object's id and appends
    // (name, id) to the main application's journal while it records; S_FALSE
    // when nothing was recorded.
    HRESULT Record(const char* name, const QORBaseUnknown_var& object);
    virtual QORUnicodeString GetRecordId(QORBaseUnknown_var object);         // the empty id
    virtual QORBaseUnknown_var GetReplayObject(const QORUnicodeString& id);  // null
    // "OnClick" hands object (null or not) to the controller's HandleClick and
    // gives its result, E_FAIL without a controller; other names E_NOTIMPL.
    virtual HRESULT Replay(const char* name, QORBaseUnknown_var object);

protected:
    // The widget set by SetLayoutWidget, or null.
    QORVidLayScrollable* _LayoutWidget = nullptr;

private:
    int _X = 0;
    int _Y = 0;
    int _Width = 0;
    int _Height = 0;
    float _MouseX = 0.0f;
    float _MouseY = 0.0f;
    QORIViewModel_var _Model;
    QORBaseUnknown_var _Focused;
    int _FocusSide = 1;
    QORBasicViewController* _Controller = nullptr;
    QORViewHost* _Host = nullptr;
    unsigned _Repaints = 0;
};
