#pragma once

#include "QORClock.h"

// A clock that moves only when told to, for tests.
class QOR_PLATFORM_EXPORT QORManualClock : public QORClock {
public:
    std::int64_t Now() const override { return _Now; }
    void ScheduleAt(std::int64_t dueMs) override { _WakeUp = dueMs; }

    // Moves the clock forward by ms (a negative value counts as 0). Every
    // time-out that falls due meanwhile fires at its own due time, in due
    // order and, for equal times, in the order they were added; that includes
    // time-outs added by callbacks during the advance. Then the application
    // runs its delayed destructions.
    void AdvanceBy(std::int64_t ms);

    // The last wake-up the application asked for, or -1.
    std::int64_t GetWakeUp() const { return _WakeUp; }

private:
    std::int64_t _Now = 0;
    std::int64_t _WakeUp = -1;
};
