#include "x11/x11_place.h"

#include <algorithm>

namespace zt::x11 {
namespace {

// Enough for a burst of live moves; an echo the display never sends must
// not keep an old place on the list for ever.
constexpr size_t kMaxPending = 16;

bool SameSize(const ScreenRect& a, const ScreenRect& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

bool Same(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && SameSize(a, b);
}

}  // namespace

void PlaceTracker::Requested(const ScreenRect& rect, unsigned long serial) {
  rect_ = rect;
  pending_.push_back(rect);
  if (pending_.size() > kMaxPending) pending_.pop_front();
  lastRequest_ = serial;
  requested_ = true;
}

bool PlaceTracker::Observed(ScreenRect rect, bool positionKnown, unsigned long serial) {
  // Serials wrap; the difference tells which came first.
  if (requested_ && static_cast<long>(serial - lastRequest_) < 0) return false;
  if (!positionKnown) {
    rect.right = rect_.left + (rect.right - rect.left);
    rect.bottom = rect_.top + (rect.bottom - rect.top);
    rect.left = rect_.left;
    rect.top = rect_.top;
  }
  auto echo = std::find_if(pending_.begin(), pending_.end(), [&](const ScreenRect& p) {
    return positionKnown ? Same(p, rect) : SameSize(p, rect);
  });
  if (echo != pending_.end()) {
    pending_.erase(pending_.begin(), echo + 1);
    return false;
  }
  pending_.clear();
  if (Same(rect, rect_)) return false;
  rect_ = rect;
  return true;
}

}  // namespace zt::x11
