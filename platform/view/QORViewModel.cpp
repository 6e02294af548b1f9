/*
 * Carries model changes to views as ModelChangeEvent callbacks: views subscribe through the
 * register calls, and NotifyModelChange dispatches with null data. A null subscriber is refused
 * with E_POINTER.
 */
#include "QORViewModel.h"

QOR_IMPLEMENT_CLASS(QORViewModel, QORCallbackManager, "QORView")

QORViewModel::~QORViewModel() = default;

HRESULT QORViewModel::RegisterUpdateEvent(QOREventSubscriber* subscriber) {
    if (!subscriber) return E_POINTER;
    AddCallback(subscriber, ModelChangeEvent);
    return S_OK;
}

HRESULT QORViewModel::UnRegisterUpdateEvent(QOREventSubscriber* subscriber) {
    if (!subscriber) return E_POINTER;
    RemoveCallback(subscriber, ModelChangeEvent);
    return S_OK;
}

void QORViewModel::NotifyModelChange() { DispatchCallbacks(ModelChangeEvent, nullptr); }
