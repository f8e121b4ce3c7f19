// Where a surface is, as the backend knows it, and which of the display's
// reports of its geometry are news for the program: the echoes of the
// program's own requests are not, and neither is a report made before the
// server saw the program's latest request (that request overrides it).
// Internal to platform/x11; no X headers.
#pragma once

#include <deque>

#include "backend/backend.h"

namespace zt::x11 {

class PlaceTracker {
 public:
  explicit PlaceTracker(const ScreenRect& rect = {}) : rect_(rect) {}

  // The program asked for `rect` with the request numbered `serial`.
  void Requested(const ScreenRect& rect, unsigned long serial);
  // The display says the surface is at `rect`, in an event made after the
  // request numbered `serial` (the event's serial). Without
  // `positionKnown` only the size counts and the known position stays.
  // True when the program must be told: `rect()` is then the new place.
  bool Observed(ScreenRect rect, bool positionKnown, unsigned long serial);

  const ScreenRect& rect() const { return rect_; }

 private:
  ScreenRect rect_;
  std::deque<ScreenRect> pending_;  // requested, not yet echoed; oldest first
  unsigned long lastRequest_ = 0;
  bool requested_ = false;
};

}  // namespace zt::x11
