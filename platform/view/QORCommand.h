#pragma once

#include <vector>

#include "QOREventSubscriber.h"
#include "QORString.h"

// A node of the command tree: views, their helpers, timers.
//
// The tree holds no references. A father keeps plain pointers to its
// children and a child a plain pointer to its father; whoever made a command
// owns it. When a father is destroyed first, its children are left without a
// father (GetFather() gives null) and live on until their owners end them;
// so the order in which a view and a helper waiting for delayed destruction
// die does not matter. A destroyed command leaves its father's children.
class QOR_PLATFORM_EXPORT QORCommand : public QOREventSubscriber {
    QOR_DECLARE_CLASS(QORCommand)
public:
    // A command named name among father's children (no father: null).
    QORCommand(QORCommand* father, const QORString& name);
    QORCommand(const QORCommand&) = delete;
    QORCommand& operator=(const QORCommand&) = delete;
    ~QORCommand() override;

    // The father, or null when it has none or was destroyed first.
    QORCommand* GetFather() const { return _Father; }
    // The name given at construction.
    const QORString& GetName() const { return _Name; }
    // The living children, in the order they were made.
    const std::vector<QORCommand*>& GetChildren() const { return _Children; }

    // Ends the command later. The caller gives up its reference: the main
    // application releases it at its next idle step
    // (QORApplication::ProcessDelayedDestructions). All of the command's
    // pending time-outs are dropped at once and it accepts no new ones, so no
    // time-out callback reaches it after this call. A second request does
    // nothing. Without an application there is no later: the reference is
    // released at once. The request, like the news of the command's end, goes
    // through QORCommandQueue, the only part of the application a command
    // knows.
    void RequestDelayedDestruction();
    // True once RequestDelayedDestruction was called.
    bool IsDestructionRequested() const { return _DestructionRequested; }

private:
    QORCommand* _Father;
    QORString _Name;
    std::vector<QORCommand*> _Children;
    bool _DestructionRequested = false;
};
