// The one time source of the whole platform: the system clock normally,
// a settable virtual clock in tests. Timers, the local date and time and
// the headless backend all read it.
#pragma once

#include <cstdint>

namespace zt {

struct LocalDateTime {
  int year = 1980;  // e.g. 1996
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;     // 0-23
  int minute = 0;
  int second = 0;
  int dayOfWeek = 2;  // 0 = Sunday
};

// The local wall-clock date and time now.
LocalDateTime LocalNow();
// Milliseconds of a monotonic clock (virtual in tests).
uint64_t MonotonicMs();

// Switches the process to the virtual clock, starting at the given local
// date and time. Both clocks stand still until advanced.
void UseVirtualClock(const LocalDateTime& start);
bool VirtualClockInUse();
// Moves both the wall clock and the monotonic clock forward.
void AdvanceVirtualClock(uint64_t ms);
// Sets the wall clock alone (the user changing the system time); the
// monotonic clock does not move.
void SetVirtualWallClock(const LocalDateTime& now);
// Back to the system clock.
void UseSystemClock();

}  // namespace zt
