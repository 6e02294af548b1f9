#include "GLibClock.h"

#include <algorithm>

#include "QORApplication.h"

namespace lumgraph {

namespace {
std::int64_t MonotonicMs() { return g_get_monotonic_time() / 1000; }
}  // namespace

GLibClock::GLibClock() : _Origin(MonotonicMs()) {}

GLibClock::~GLibClock() {
    if (_Source) g_source_remove(_Source);
}

std::int64_t GLibClock::Now() const { return MonotonicMs() - _Origin + _Skipped; }

void GLibClock::ScheduleAt(std::int64_t dueMs) {
    if (_Source) g_source_remove(_Source);
    const std::int64_t delay = _Instant ? 0 : std::max<std::int64_t>(dueMs - Now(), 0);
    _Source = g_timeout_add(static_cast<guint>(delay), &GLibClock::OnWake, this);
}

gboolean GLibClock::OnWake(gpointer self) {
    static_cast<GLibClock*>(self)->Wake();
    return G_SOURCE_REMOVE;
}

void GLibClock::Wake() {
    // The source ends with this call; a time-out added meanwhile arms a new one.
    _Source = 0;
    if (_Instant) {
        RunPendingNow();
        return;
    }
    // A wake-up a little early (GLib counts whole milliseconds) finds
    // nothing due, and the application asks again.
    if (QORApplication* application = GetApplication()) application->RunDueTimeOuts();
}

void GLibClock::RunPendingNow() {
    QORApplication* application = GetApplication();
    if (!application) return;
    std::int64_t due = 0;
    while (application->GetNextDueTime(due)) {
        _Skipped += std::max<std::int64_t>(due - Now(), 0);
        application->RunDueTimeOuts();
    }
}

}  // namespace lumgraph
