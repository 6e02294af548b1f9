/*
 * Unhooks a dying subscriber from the managers in _Managers, and gives OnEvent an empty default.
 */
#include "QOREventSubscriber.h"

#include "QORCallbackManager.h"

QOR_IMPLEMENT_CLASS(QOREventSubscriber, QORBaseUnknown, "QORView")

QOREventSubscriber::~QOREventSubscriber() {
    // ForgetSubscriber must leave _Managers alone, as a change would invalidate this loop's
    // iterators.
    for (QORCallbackManager* manager : _Managers) manager->ForgetSubscriber(this);
}

void QOREventSubscriber::OnEvent(QORCallbackManager*, const QORString&, void*) {}
