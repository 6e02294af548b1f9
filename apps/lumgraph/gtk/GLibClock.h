#pragma once

#include <glib.h>

#include <cstdint>

#include "QORClock.h"

namespace lumgraph {

// The application's clock on GLib's main loop: time is the monotonic clock
// in milliseconds, and the earliest pending time-out is one GLib time-out
// source that runs the application's due time-outs.
//
// Instant mode fires every time-out as soon as the loop is free, the clock
// jumping forward to its due time: an animation then runs its frames all at
// once and ends where it would have ended, with the clock still never
// going back.
class GLibClock : public QORClock {
public:
    GLibClock();
    ~GLibClock() override;

    std::int64_t Now() const override;
    void ScheduleAt(std::int64_t dueMs) override;

    void SetInstant(bool instant) { _Instant = instant; }
    bool IsInstant() const { return _Instant; }
    // Runs every pending time-out now, as instant mode does, whatever the
    // mode: what they start ends before this returns.
    void RunPendingNow();

private:
    static gboolean OnWake(gpointer self);
    void Wake();

    std::int64_t _Origin;
    std::int64_t _Skipped = 0;
    guint _Source = 0;
    bool _Instant = false;
};

}  // namespace lumgraph
