#pragma once

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORVar.h"

class QOREventSubscriber;

// What a view needs of its model: to hear when the model changes.
class QOR_PLATFORM_EXPORT QORIViewModel : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORIViewModel)
public:
    // After this, every model change reaches subscriber->OnEvent with the
    // event QORIViewModel::ModelChangeEvent.
    virtual HRESULT RegisterUpdateEvent(QOREventSubscriber* subscriber) = 0;
    // subscriber hears of no more changes.
    virtual HRESULT UnRegisterUpdateEvent(QOREventSubscriber* subscriber) = 0;

    // The name of the event that a model change sends, "ModelChange".
    static const char* const ModelChangeEvent;
};
using QORIViewModel_var = QORVar<QORIViewModel>;

QOR_PLATFORM_EXPORT extern const IID IID_QORIViewModel;
