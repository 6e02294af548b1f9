#pragma once

#include "QORPlatformExport.h"

class QORCommand;

// What a command hands on for later, and the news of its end, posted to
// whoever keeps commands beyond a call: the application. A command knows
// only this queue, so the dependency runs one way, from the application
// (which implements it, with its time-outs and its idle step) to the
// commands. Single-threaded, like the application.
class QOR_PLATFORM_EXPORT QORCommandQueue {
public:
    QORCommandQueue(const QORCommandQueue&) = delete;
    QORCommandQueue& operator=(const QORCommandQueue&) = delete;

    // The queue commands post to: the main application's, or null while
    // there is none.
    static QORCommandQueue* Main();

    // Takes over the caller's reference to command and releases it at the
    // owner's next idle step; drops the command's time-outs at once.
    virtual void PostDestruction(QORCommand* command) = 0;
    // command is being destroyed: from now on the owner neither calls it
    // nor releases it.
    virtual void PostGone(const QORCommand* command) = 0;

protected:
    QORCommandQueue() = default;
    virtual ~QORCommandQueue();
    // The queue that Main() gives from now on (null: none).
    static void SetMain(QORCommandQueue* queue);
};
