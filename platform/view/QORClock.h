#pragma once

#include <cstdint>

#include "QORPlatformExport.h"

class QORApplication;

// Where the application's time comes from and who wakes it up: a manual clock
// in tests, the event loop of a window host.
class QOR_PLATFORM_EXPORT QORClock {
public:
    QORClock() = default;
    QORClock(const QORClock&) = delete;
    QORClock& operator=(const QORClock&) = delete;
    virtual ~QORClock();

    // Milliseconds since an origin of the clock's choosing; never decreasing.
    virtual std::int64_t Now() const = 0;
    // The earliest pending time-out is due at dueMs: call the application's
    // RunDueTimeOuts() then (or later). Each request replaces the previous
    // one; a wake-up that finds nothing due does no harm.
    virtual void ScheduleAt(std::int64_t dueMs) = 0;

protected:
    // The application that runs on this clock, or null.
    QORApplication* GetApplication() const { return _Application; }

private:
    friend class QORApplication;
    QORApplication* _Application = nullptr;
};
