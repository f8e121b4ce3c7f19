// The main tick (timer 1) and its clock: reading the local time into the
// tick's values.
#pragma once

#include "winapi.h"

// Sets tickHour, tickMinute and tickSeconds from the local clock.
void ReadClock();
// Timer 1 of the ruler window.
void MainTick(HWND hwnd);
