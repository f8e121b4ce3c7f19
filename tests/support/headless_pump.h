// Driving a program's messages on the headless backend from a test, as the
// program's own loop would.
#pragma once

#include <cstdint>

namespace zt::headless {

// Dispatches everything that is ready now; returns how many messages.
int PumpUntilIdle();
// Moves the virtual clock forward by `ms`, stopping at every timer that
// falls due on the way to dispatch what is ready, as a program's loop
// would; ends with everything ready at the new time dispatched.
void RunFor(uint64_t ms);

}  // namespace zt::headless
