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
    QORViewBase(QORCommand* father, const QORString& name);
    ~QORViewBase() override;

    // Position in the father's window and size of the view's window, in
    // the view's units (pixels, unless a zoomed host says otherwise: see
    // QORScrollableView). A negative size counts as 0. A change of size
    // calls OnAfterResized.
    void SetPosition(int x, int y, int width, int height);
    int GetX() const { return _X; }
    int GetY() const { return _Y; }
    int GetWidth() const { return _Width; }
    virtual int GetHeight() const;

    // Asks the host to repaint the view; the host then calls its Paint. Gives
    // the host's answer, 0 without a host.
    virtual int Invalidate();
    virtual void OnAfterResized();  // repaints

    // Binds the model (null unbinds); the view then hears its changes.
    void SetModel(const QORIViewModel_var& model);
    QORIViewModel_var GetModel() const { return _Model; }
    virtual void OnModelChange();  // repaints
    void OnEvent(QORCallbackManager* sender, const QORString& event, void* data) override;

    // The controller that the base OnClick and Replay hand clicks to. The
    // view holds no reference on it: whoever binds it keeps it alive and
    // unbinds it (null) before letting it go.
    void SetController(QORBasicViewController* controller);
    QORBasicViewController* GetController() const { return _Controller; }

    void SetHost(QORViewHost* host) { _Host = host; }
    // The dialog-layout widget that hosts the view, or null.
    void SetLayoutWidget(QORVidLayScrollable* widget) { _LayoutWidget = widget; }

    // The pointer in window coordinates, as the host last reported it.
    void SetMousePosition(float x, float y);
    HRESULT GetMousePosition(float& x, float& y) const;

    // Events, called by the host. The base implementations:
    virtual void UpdateState() {}                                 // nothing
    virtual void UpdateHightlight(QORBaseUnknown* object);        // nothing
    // object: what lies at window point (x, y); the base finds nothing.
    virtual HRESULT AnalysePosition(float x, float y, QORBaseUnknown_var& object);
    // Hit-tests, records "OnClick" and hands the object to the controller.
    virtual void OnClick(float x, float y);
    virtual void OnLeave() {}                                     // nothing
    virtual QORUnicodeString GetTooltip() { return QORUnicodeString(); }

    // Recording. Record asks GetRecordId for the object's id and appends
    // (name, id) to the main application's journal while it records; S_FALSE
    // when nothing was recorded.
    HRESULT Record(const char* name, const QORBaseUnknown_var& object);
    virtual QORUnicodeString GetRecordId(QORBaseUnknown_var object);          // the empty id
    virtual QORBaseUnknown_var GetReplayObject(const QORUnicodeString& id);   // null
    // "OnClick" hands object (null or not) to the controller's HandleClick and
    // gives its result, E_FAIL without a controller; other names E_NOTIMPL.
    virtual HRESULT Replay(const char* name, QORBaseUnknown_var object);

protected:
    QORVidLayScrollable* _LayoutWidget = nullptr;

private:
    int _X = 0;
    int _Y = 0;
    int _Width = 0;
    int _Height = 0;
    float _MouseX = 0.0f;
    float _MouseY = 0.0f;
    QORIViewModel_var _Model;
    QORBasicViewController* _Controller = nullptr;
    QORViewHost* _Host = nullptr;
};
