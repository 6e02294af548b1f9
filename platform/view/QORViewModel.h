#pragma once

#include "QORCallbackManager.h"
#include "QORIViewModel.h"

// Base of the models behind views. A copy is a new model with the same
// content (in derived classes) and no subscribers.
class QOR_PLATFORM_EXPORT QORViewModel : public QORCallbackManager, public QORIViewModel {
    QOR_DECLARE_CLASS(QORViewModel)
public:
    QORViewModel() = default;
    // A copy has the same content and no subscribers; assigning leaves the
    // subscribers as they are.
    //@{
    QORViewModel(const QORViewModel& other) noexcept
        : QORBaseUnknown(other), QORCallbackManager(other), QORIViewModel(other) {}
    QORViewModel& operator=(const QORViewModel&) noexcept { return *this; }
    //@}
    ~QORViewModel() override;

    HRESULT RegisterUpdateEvent(QOREventSubscriber* subscriber) override;
    HRESULT UnRegisterUpdateEvent(QOREventSubscriber* subscriber) override;

    // Tells every registered subscriber (each view's OnModelChange) that the
    // model changed.
    void NotifyModelChange();
};
