#pragma once

#include <vector>

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORString.h"

class QORCallbackManager;

// An object that can subscribe to the events of callback managers. Either
// side may be destroyed first: each tells the other, so a manager never
// calls a dead subscriber. A copy starts with no subscriptions.
class QOR_PLATFORM_EXPORT QOREventSubscriber : public virtual QORBaseUnknown {
    QOR_DECLARE_CLASS(QOREventSubscriber)
public:
    QOREventSubscriber() = default;
    // A copy starts with no subscriptions, and assigning leaves the
    // subscriptions as they are.
    //@{
    QOREventSubscriber(const QOREventSubscriber& other) noexcept : QORBaseUnknown(other) {}
    QOREventSubscriber& operator=(const QOREventSubscriber&) noexcept { return *this; }
    //@}
    ~QOREventSubscriber() override;

    // An event that this object subscribed to; the base ignores it.
    virtual void OnEvent(QORCallbackManager* sender, const QORString& event, void* data);

private:
    friend class QORCallbackManager;
    std::vector<QORCallbackManager*> _Managers;  // without references, each once
};
