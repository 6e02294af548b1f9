/*
 * Integrates the decaying velocity exactly, so each step gives the true distance however long it
 * is; Stop goes through Start, which alone sets _Active.
 */
#include "QORKineticScroll.h"

#include <cmath>

namespace {

bool Slow(double vx, double vy) { return std::hypot(vx, vy) < QORKineticScroll::StopSpeed; }

}  // namespace

void QORKineticScroll::Start(double vx, double vy) {
    const bool finite = std::isfinite(vx) && std::isfinite(vy);
    // NaN or infinite velocities start nothing, and an inactive glide holds zero velocity.
    _Active = finite && !Slow(vx, vy);
    _Vx = _Active ? vx : 0.0;
    _Vy = _Active ? vy : 0.0;
}

void QORKineticScroll::Stop() { Start(0.0, 0.0); }

void QORKineticScroll::Step(double ms, double& dx, double& dy) {
    dx = 0.0;
    dy = 0.0;
    // Written negated so that a NaN ms also moves nothing.
    if (!_Active || !(ms > 0.0)) return;
    // The integral of v·e^(−t/τ) over the step, then the velocity at its end.
    const double decay = std::exp(-ms / TimeConstantMs);
    dx = _Vx * TimeConstantMs * (1.0 - decay);
    dy = _Vy * TimeConstantMs * (1.0 - decay);
    _Vx *= decay;
    _Vy *= decay;
    if (Slow(_Vx, _Vy)) Stop();
}
