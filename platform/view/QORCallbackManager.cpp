/*
 * Keeps subscriptions as pairs of subscriber and event, while each subscriber lists in _Managers
 * the managers that hold it. The two sides must agree: AddCallback and RemoveCallback update both,
 * and the destructor takes this manager out of its subscribers' lists. ForgetSubscriber clears
 * only this side.
 */
#include "QORCallbackManager.h"

#include <algorithm>

QOR_IMPLEMENT_CLASS(QORCallbackManager, QOREventSubscriber, "QORView")

QORCallbackManager::~QORCallbackManager() {
    for (const Subscription& s : _Subscriptions) std::erase(s.subscriber->_Managers, this);
}

bool QORCallbackManager::IsSubscribed(const QOREventSubscriber* subscriber, const QORString& event) const {
    return std::any_of(_Subscriptions.begin(), _Subscriptions.end(),
                       [&](const Subscription& s) { return s.subscriber == subscriber && s.event == event; });
}

void QORCallbackManager::AddCallback(QOREventSubscriber* subscriber, const QORString& event) {
    if (!subscriber || IsSubscribed(subscriber, event)) return;
    _Subscriptions.push_back({subscriber, event});
    auto& managers = subscriber->_Managers;
    // One link per manager, however many events: subscribing to A and B gives two subscriptions
    // but one link.
    if (std::find(managers.begin(), managers.end(), this) == managers.end()) managers.push_back(this);
}

void QORCallbackManager::RemoveCallback(QOREventSubscriber* subscriber, const QORString& event) {
    std::erase_if(_Subscriptions,
                  [&](const Subscription& s) { return s.subscriber == subscriber && s.event == event; });
    const bool stillSubscribed = std::any_of(_Subscriptions.begin(), _Subscriptions.end(),
                                             [&](const Subscription& s) { return s.subscriber == subscriber; });
    // The link goes only with the last subscription; after A and B, removing A keeps it.
    if (subscriber && !stillSubscribed) std::erase(subscriber->_Managers, this);
}

int QORCallbackManager::CountCallbacks(const QORString& event) const {
    return static_cast<int>(std::count_if(_Subscriptions.begin(), _Subscriptions.end(),
                                          [&](const Subscription& s) { return s.event == event; }));
}

void QORCallbackManager::DispatchCallbacks(const QORString& event, void* data) {
    std::vector<QOREventSubscriber*> targets;
    for (const Subscription& s : _Subscriptions) {
        if (s.event == event) targets.push_back(s.subscriber);
    }
    for (QOREventSubscriber* subscriber : targets) {
        // IsSubscribed only compares the pointer, so a target removed by an earlier OnEvent is
        // skipped without being touched.
        if (IsSubscribed(subscriber, event)) subscriber->OnEvent(this, event, data);
    }
}

void QORCallbackManager::ForgetSubscriber(const QOREventSubscriber* subscriber) {
    std::erase_if(_Subscriptions, [&](const Subscription& s) { return s.subscriber == subscriber; });
}
