#pragma once

#include <vector>

#include "QOREventSubscriber.h"

// Sends named events to the subscribers that asked for them, in the order
// they subscribed. Holds no references on subscribers. A copy starts with no
// subscribers.
class QOR_PLATFORM_EXPORT QORCallbackManager : public QOREventSubscriber {
    QOR_DECLARE_CLASS(QORCallbackManager)
public:
    QORCallbackManager() = default;
    // A copy starts with no subscribers, and assigning leaves the subscribers
    // as they are.
    //@{
    QORCallbackManager(const QORCallbackManager& other) noexcept : QORBaseUnknown(other), QOREventSubscriber(other) {}
    QORCallbackManager& operator=(const QORCallbackManager&) noexcept { return *this; }
    //@}
    ~QORCallbackManager() override;

    // Subscribing twice to the same event is one subscription.
    void AddCallback(QOREventSubscriber* subscriber, const QORString& event);
    // Ends subscriber's subscription to event; nothing happens when there is none.
    void RemoveCallback(QOREventSubscriber* subscriber, const QORString& event);
    // The number of subscribers to event.
    int CountCallbacks(const QORString& event) const;

    // Calls OnEvent of every subscriber of event. A subscriber that is removed
    // (or destroyed) by an earlier one during the dispatch is not called.
    void DispatchCallbacks(const QORString& event, void* data);

private:
    friend class QOREventSubscriber;
    struct Subscription {
        QOREventSubscriber* subscriber;
        QORString event;
    };
    bool IsSubscribed(const QOREventSubscriber* subscriber, const QORString& event) const;
    void ForgetSubscriber(const QOREventSubscriber* subscriber);

    std::vector<Subscription> _Subscriptions;
};
