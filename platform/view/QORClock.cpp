/*
 * Defines the clock's destructor; derived clocks supply the time itself.
 */
#include "QORClock.h"

QORClock::~QORClock() = default;
