// The chimes on the hour, the half hour and the quarter hour, played by
// the main tick.
#pragma once

#include "winapi.h"

// Set once a quarter-hour minute has been dealt with; cleared in any
// other minute, so twelve ticks in the minute give one chime.
extern BOOL chimeLatch;
// Clears the latch, as before the first tick.
void ResetChimeLatch();

// The chime for the latest tick's minute (tickMinute), if one is due.
void ChimeIfDue();
