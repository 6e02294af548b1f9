/*
 * Moves time from one due time to the next, letting the application run its time-outs at each.
 */
#include "QORManualClock.h"

#include <algorithm>

#include "QORApplication.h"

void QORManualClock::AdvanceBy(std::int64_t ms) {
    const std::int64_t target = _Now + std::max<std::int64_t>(ms, 0);
    std::int64_t due = 0;
    while (GetApplication() && GetApplication()->GetNextDueTime(due) && due <= target) {
        // An overdue time-out must not turn the clock back.
        _Now = std::max(_Now, due);
        GetApplication()->RunDueTimeOuts();
    }
    _Now = target;
    if (GetApplication()) GetApplication()->ProcessDelayedDestructions();
}
