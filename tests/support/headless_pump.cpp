/*
 * Drives messages and virtual time for tests, moving the clock from one due timer to the next.
 */
#include "headless_pump.h"

#include "headless/headless.h"
#include "kernel/clock.h"
#include "user/host.h"
#include "winapi/user.h"

namespace zt::headless {

int PumpUntilIdle() {
  return zt::user::PumpPending();
}

void RunFor(uint64_t ms) {
  Backend& backend = CurrentBackend();
  uint64_t end = backend.NowMs() + ms;
  PumpUntilIdle();
  for (;;) {
    uint64_t now = backend.NowMs();
    int64_t due = zt::user::NextTimerDueMs();
    uint64_t next =
        (due >= 0 && static_cast<uint64_t>(due) < end) ? static_cast<uint64_t>(due) : end;
    // A timer already due leaves the clock alone and is only pumped; with none before `end`, the
    // step goes straight there.
    if (next > now) AdvanceVirtualClock(next - now);
    PumpUntilIdle();
    if (next >= end) break;
  }
}

}  // namespace zt::headless
