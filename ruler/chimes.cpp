#include "ruler/chimes.h"

#include "data/settings.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"

BOOL chimeLatch = FALSE;

void ResetChimeLatch() {
  chimeLatch = FALSE;
}

namespace {

enum : int { HourChime = 1, HalfHourChime = 2, QuarterHourChime = 4 };

// The slot to sound in a quarter-hour minute: the hour chime on the hour,
// else the half-hour chime on the half hour, else the quarter-hour chime;
// -1 when none is enabled for the minute.
int ChimeSlot(int minute) {
  if (minute == 0 && (Chimes & HourChime)) return HourChimeSound;
  if (minute % 30 == 0 && (Chimes & HalfHourChime)) return HalfHourChimeSound;
  if (Chimes & QuarterHourChime) return QuarterHourChimeSound;
  return -1;
}

}  // namespace

void ChimeIfDue() {
  const bool quarter = tickMinute % 15 == 0;
  if (Chimes != 0 && quarter && !chimeLatch) {
    const int slot = ChimeSlot(tickMinute);
    if (slot != -1) PlaySlotSound(soundFiles[slot], SND_ASYNC);
    chimeLatch = TRUE;
  }
  if (!quarter) chimeLatch = FALSE;
}
