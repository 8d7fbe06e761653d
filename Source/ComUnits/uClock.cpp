/*
 * Answers the system time unless a nonzero fixed moment replaces it.
 */
#include "uClock.h"

namespace {
TDateTime FixedMoment = 0;
}

TDateTime ClockNow() { return FixedMoment != 0 ? FixedMoment : Now(); }

TDateTime ClockDate() { return DateOf(ClockNow()); }

void SetClockNow(TDateTime Moment) { FixedMoment = Moment; }
