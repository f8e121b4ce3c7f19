// The Date & Time applet's window: today's date and the time ticking
// live, the host's time zone, and setting the clock through the host's
// time service where this user may.
#pragma once

#include "winapi.h"

void RegisterDateTimeClass(HINSTANCE instance);
// The date, time and zone lines from the clock now.
void UpdateDateTime(HWND window);
// The Set button: the edits' date and time to the host's clock. TRUE when
// the clock took them.
BOOL SetClockFromFields(HWND window);
