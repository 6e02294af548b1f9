#pragma once

#include "QORPlatformExport.h"

// The glide that follows a fling: it starts at the fling's velocity and
// slows down exponentially, so that it covers velocity × TimeConstantMs in
// all and ends on its own once slower than StopSpeed. Units are the host's:
// pixels and milliseconds.
class QOR_PLATFORM_EXPORT QORKineticScroll {
public:
    // Milliseconds in which the glide's speed falls by a factor e.
    static constexpr double TimeConstantMs = 325.0;
    static constexpr double StopSpeed = 0.02;  // pixels per ms

    // Starts a glide at (vx, vy) pixels per ms; one slower than StopSpeed
    // does not start (a running one stops).
    void Start(double vx, double vy);
    // Ends the glide where it is.
    void Stop();
    // True while a glide runs.
    bool IsActive() const { return _Active; }

    // Advances the glide by ms (0 or less moves nothing) and gives the
    // distance it moved in that time; nothing once it has ended.
    void Step(double ms, double& dx, double& dy);

private:
    double _Vx = 0.0;
    double _Vy = 0.0;
    bool _Active = false;
};
