#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORListVal.h"

// What a view's user acts on: a selection and one highlighted object.
// Objects are compared by identity (GetImpl(0)); the controller holds a
// reference on each object it selects or highlights. The int modes of the
// selection operations are kept for the host's signatures and change nothing.
class QOR_PLATFORM_EXPORT QORBasicViewController : public QORBaseUnknown {
    QOR_DECLARE_CLASS(QORBasicViewController)
public:
    // Empties the selection.
    HRESULT ResetSelection(int mode);
    // Adding an object that is selected already, or a null one, changes nothing.
    HRESULT AddToSelection(const QORBaseUnknown_var& object, int mode);
    // 1 when object is selected, otherwise 0.
    int IsSelected(const QORBaseUnknown_var& object) const;
    // The selected objects, in the order they were added.
    const QORListValQORBaseUnknown_var& GetSelection() const { return _Selection; }

    // A null object clears the highlight.
    void SetHighlighted(const QORBaseUnknown_var& object) { _Highlighted = object; }
    // 1 when object is the highlighted one, otherwise 0.
    int IsHighlighted(const QORBaseUnknown_var& object) const;

    // A click on object (null: on nothing). The base selects the object alone,
    // or clears the selection for a click on nothing; controllers of an
    // application replace it.
    virtual HRESULT HandleClick(const QORBaseUnknown_var& object);
    // The keyboard's click on object: on the object itself, wherever the
    // pointer is. The base hands it to HandleClick.
    virtual HRESULT HandleActivate(const QORBaseUnknown_var& object) { return HandleClick(object); }
    // Shows more (collapse 0) or fewer of object's neighbours on a side
    // (0 incoming, 1 outgoing); the base has nothing to show: E_NOTIMPL.
    virtual HRESULT HandleExpand(const QORBaseUnknown_var& object, int side, int collapse);

private:
    QORListValQORBaseUnknown_var _Selection;
    QORBaseUnknown_var _Highlighted;
};
