#pragma once
// The date and time the settings and period rules go by: the system clock,
// unless a test has fixed the moment.
#include "rtl/DateTime.h"

TDateTime ClockNow();
TDateTime ClockDate();
// Test seam: every later ClockNow answers Moment; 0 goes back to the system clock.
void SetClockNow(TDateTime Moment);
