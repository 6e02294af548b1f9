/*
 * Keeps the selection as a list without nulls or duplicates, both screened out by AddToSelection.
 * The base click handler replaces the whole selection rather than extending it.
 */
#include "QORBasicViewController.h"

#include <algorithm>

QOR_IMPLEMENT_CLASS(QORBasicViewController, QORBaseUnknown, "QORView")

HRESULT QORBasicViewController::ResetSelection(int) {
    _Selection.RemoveAll(1);
    return S_OK;
}

HRESULT QORBasicViewController::AddToSelection(const QORBaseUnknown_var& object, int) {
    if (!object || IsSelected(object)) return S_FALSE;
    _Selection.Append(object);
    return S_OK;
}

int QORBasicViewController::IsSelected(const QORBaseUnknown_var& object) const {
    if (!object) return 0;
    // Asks IsEqual for one entry after another until one matches, so the cost grows with the
    // selection.
    return std::any_of(_Selection.begin(), _Selection.end(),
                       [&](const QORBaseUnknown_var& selected) { return object->IsEqual(selected); })
               ? 1
               : 0;
}

int QORBasicViewController::IsHighlighted(const QORBaseUnknown_var& object) const {
    // A null object gives 0 even when nothing is highlighted.
    return object && object->IsEqual(_Highlighted) ? 1 : 0;
}

HRESULT QORBasicViewController::HandleClick(const QORBaseUnknown_var& object) {
    ResetSelection(0);
    return object ? AddToSelection(object, 0) : S_OK;
}

HRESULT QORBasicViewController::HandleExpand(const QORBaseUnknown_var&, int, int) { return E_NOTIMPL; }
