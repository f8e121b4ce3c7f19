// The stacking order of top-level windows: a topmost band above the normal
// one, owned windows always above their owner.
#include <algorithm>

#include "user/user_state.h"

namespace zt::user {
namespace {

// Keeps the shared zorder list, front window first, with the topmost windows as an unbroken run at
// its start; the normal band begins where that run ends. Raising a window takes it out, picks an
// index within its band, reinserts it, lifts the windows it owns above it and then sends the whole
// order to the display.
size_t BandStart(bool topmost) {
  State& s = UserState();
  if (topmost) return 0;
  size_t i = 0;
  while (i < s.zorder.size()) {
    Window* w = Find(s.zorder[i]);
    if (!w || !w->surface->topmost) break;
    ++i;
  }
  return i;
}

size_t IndexOf(HWND h) {
  auto& z = UserState().zorder;
  return static_cast<size_t>(std::find(z.begin(), z.end(), h) - z.begin());
}

// Moves the windows owned by `owner` (and theirs) directly above it.
void LiftOwned(Window* owner) {
  State& s = UserState();
  std::vector<HWND> owned;
  for (HWND h : s.zorder) {
    Window* w = Find(h);
    if (w && w->owner == owner->handle) owned.push_back(h);
  }
  // The owned handles were gathered beforehand because these moves reorder the list being scanned.
  for (HWND h : owned) {
    Window* w = Find(h);
    if (owner->surface->topmost) w->surface->topmost = true;
    if (w->surface->topmost && !owner->surface->topmost) continue;  // stays in the upper band
    auto& z = s.zorder;
    z.erase(std::find(z.begin(), z.end(), h));
    // The owner's index is looked up after the erase, which may have shifted it: A, O, W becomes
    // A, O and then A, W, O.
    z.insert(z.begin() + static_cast<long>(IndexOf(owner->handle)), h);
  }
  for (HWND h : owned) LiftOwned(Find(h));
}

}  // namespace

void RemoveFromZOrder(Window* w) {
  auto& z = UserState().zorder;
  z.erase(std::remove(z.begin(), z.end(), w->handle), z.end());
}

void RaiseTopLevel(Window* w, HWND after) {
  State& s = UserState();
  RemoveFromZOrder(w);
  size_t at;
  if (after == HWND_TOPMOST) {
    w->surface->topmost = true;
    at = 0;
  } else if (after == HWND_NOTOPMOST) {
    w->surface->topmost = false;
    at = BandStart(false);
  } else if (after == HWND_TOP) {
    at = BandStart(w->surface->topmost);
  } else if (after == HWND_BOTTOM) {
    w->surface->topmost = false;
    at = s.zorder.size();
  } else {
    Window* ref = Find(after);
    at = ref ? IndexOf(after) + 1 : BandStart(w->surface->topmost);
    size_t start = BandStart(w->surface->topmost);
    size_t end = w->surface->topmost ? BandStart(false) : s.zorder.size();
    // Keeps the window in its own band: with two topmost windows among five, a normal window asked
    // to follow the first gets 1, clamped to 2.
    at = std::clamp(at, start, end);
  }
  s.zorder.insert(s.zorder.begin() + static_cast<long>(std::min(at, s.zorder.size())), w->handle);
  LiftOwned(w);
  SyncStack();
}

// Tells the display the whole order, bottom first, so it matches ours.
void SyncStack() {
  State& s = UserState();
  SurfaceId below = 0;
  bool belowTopmost = false;
  for (auto it = s.zorder.rbegin(); it != s.zorder.rend(); ++it) {
    Window* w = Find(*it);
    if (!w) continue;
    bool topmost = w->surface->topmost;
    // A neighbour from the other band is no reference, so the lowest window of each band is sent
    // with 0.
    SurfaceId ref = (below && belowTopmost == topmost) ? below : 0;
    bool toTop = (it + 1 == s.zorder.rend()) ||
                 (Find(*(it + 1)) && Find(*(it + 1))->surface->topmost != topmost);
    DisplayBackend().StackSurface(w->surface->id, topmost, toTop && ref == 0 ? true : false, ref);
    below = w->surface->id;
    belowTopmost = topmost;
  }
}

}  // namespace zt::user
