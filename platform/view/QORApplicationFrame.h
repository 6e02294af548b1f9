#pragma once

#include "QORPlatformExport.h"

// The application's main window as far as views and models need it: the busy
// cursor. A busy cursor lasts until the host is idle again, that is until the
// host's idle step calls OnIdle().
class QOR_PLATFORM_EXPORT QORApplicationFrame {
public:
    QORApplicationFrame() = delete;

    // Shows the busy cursor until the next OnIdle().
    static void SetBusyCursor();
    // True from SetBusyCursor() until the next OnIdle().
    static bool IsBusy();
    // The host's idle step: the busy cursor goes.
    static void OnIdle();
};
