// What the station and the clipboard need of the backend's event loop.
// Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>

namespace zt::x11 {

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Handles events until done() holds, the deadline (NowMs) passes or the
  // connection is lost; station and clipboard events are handled at once,
  // input waits for the next WaitInput. Returns done().
  virtual bool PumpUntil(const std::function<bool()>& done, uint64_t deadlineMs) = 0;
  virtual bool IsOurSurface(Window w) const = 0;
  virtual uint64_t NowMs() const = 0;
  // Server time of the last user input, CurrentTime before any.
  virtual Time LastInputTime() const = 0;
};

}  // namespace zt::x11
