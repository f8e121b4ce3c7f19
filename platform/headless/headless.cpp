// The headless backend: surfaces in memory, injected input, virtual time.
#include "headless/headless.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/end_signals.h"
#include "kernel/clock.h"

namespace zt {
namespace {

constexpr uint32_t kDesktopColour = 0x00C0C0C0;
constexpr unsigned kShiftKey = 0x10, kControlKey = 0x11, kAltKey = 0x12;

// Any value other than right or middle counts as the left button.
uint32_t ButtonBit(int button) {
  return button == ButtonRight    ? ModRightButton
         : button == ButtonMiddle ? ModMiddleButton
                                  : ModLeftButton;
}

// Other keys give 0, so setting or clearing the result leaves the modifiers as they were.
uint32_t KeyBit(unsigned vk) {
  if (vk == kShiftKey) return ModShift;
  if (vk == kControlKey) return ModControl;
  if (vk == kAltKey) return ModAlt;
  return 0;
}

// One row of a present: the pixels without their top byte, four at a time
// through a vector register. A row of four or more ends with the last four,
// which may overlap the ones before (the same values again).
void CopyRow(const uint32_t* from, uint32_t* to, int count) {
  using Quad = uint32_t __attribute__((vector_size(16)));
  // memcpy is used for loading and storing because a row may start at an address not aligned to 16
  // bytes.
  auto copyQuad = [&](int x) {
    Quad q;
    std::memcpy(&q, from + x, sizeof q);
    q &= 0x00FFFFFF;
    std::memcpy(to + x, &q, sizeof q);
  };
  // A short row needs the plain loop, since a block of four ending at its last pixel would begin
  // before the row.
  if (count < 4) {
    for (int x = 0; x < count; ++x) to[x] = from[x] & 0x00FFFFFF;
    return;
  }
  // For 10 pixels the loop copies from 0 and 4, and the last block from 6, writing pixels 6 and 7
  // twice.
  for (int x = 0; x < count - 4; x += 4) copyQuad(x);
  copyQuad(count - 4);
}

// The right and bottom edges are outside, so surfaces that touch never both claim a point.
bool Inside(const ScreenRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

// The event descriptor is non-blocking, so neither Wake nor the read after a sleep can hang on it.
HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(width), height_(height), wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

HeadlessBackend::~HeadlessBackend() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

SurfaceId HeadlessBackend::CreateSurface(const SurfaceParams& params) {
  SurfaceId id = nextId_++;
  SurfaceInfo& s = surfaces_[id];
  s.rect = params.rect;
  s.title = params.title;
  s.owner = params.owner;
  s.topmost = params.topmost;
  s.toolWindow = params.toolWindow;
  // The entry must be in `surfaces_` by now, because StackSurface ignores unknown ids. A new
  // surface starts at the top of its band.
  StackSurface(id, params.topmost, true, 0);
  return id;
}

// An id must leave `surfaces_` and `stack_` together: SurfaceAt and ComposeScreen look up every
// stacked id with at(), which throws if it is missing. Events already queued for the surface stay
// queued.
void HeadlessBackend::DestroySurface(SurfaceId id) {
  surfaces_.erase(id);
  stack_.erase(std::remove(stack_.begin(), stack_.end(), id), stack_.end());
  if (focus_ == id) focus_ = 0;
  if (captured_ == id) captured_ = 0;
}

void HeadlessBackend::MoveSurface(SurfaceId id, const ScreenRect& rect) {
  if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.rect = rect;
  // Requests for unknown ids are counted too.
  ++moves_;
  // As on a real display, a report made before this request is superseded.
  std::erase_if(pending_, [&](const InputEvent& e) {
    return e.kind == InputKind::SurfaceMoved && e.surface == id;
  });
}

// A hidden surface keeps its place in the stack; hit testing and composing skip it.
void HeadlessBackend::ShowSurface(SurfaceId id, bool visible) {
  if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.visible = visible;
}

// Keeps `stack_` ordered from top to bottom, with all topmost surfaces ahead of the others.
// `toTop` wins over `below`; with neither, the surface goes to the bottom of its band.
void HeadlessBackend::StackSurface(SurfaceId id, bool topmost, bool toTop, SurfaceId below) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  it->second.topmost = topmost;
  // The surface is taken out first, so the positions worked out below do not count it.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), id), stack_.end());
  auto bandOf = [&](SurfaceId s) { return surfaces_[s].topmost; };
  // Finds the band as [bandStart, bandEnd). With two topmost surfaces followed by two normal ones,
  // a normal surface gets 2 to 4 and a topmost one 0 to 2.
  size_t bandStart = 0;
  while (bandStart < stack_.size() && bandOf(stack_[bandStart]) && !topmost) ++bandStart;
  size_t bandEnd = bandStart;
  while (bandEnd < stack_.size() && bandOf(stack_[bandEnd]) == topmost) ++bandEnd;
  size_t at = bandEnd;
  if (toTop) {
    at = bandStart;
  } else if (below) {
    // Inserting at the position of `below` puts the surface directly above it. If `below` is in
    // the other band, the clamp picks the nearest place in the right one.
    auto ref = std::find(stack_.begin(), stack_.end(), below);
    if (ref != stack_.end())
      at = std::clamp(static_cast<size_t>(ref - stack_.begin()), bandStart, bandEnd);
  }
  stack_.insert(stack_.begin() + static_cast<long>(at), id);
}

void HeadlessBackend::SetSurfaceTitle(SurfaceId id, const std::string& title) {
  if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.title = title;
}

void HeadlessBackend::Present(SurfaceId id, const PixelBuffer& pixels, const ScreenRect& damaged) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  ++presents_;
  SurfaceInfo& s = it->second;
  // A change of size drops the old image. Until later presents cover them, parts outside the
  // damage show the desktop colour.
  if (s.width != pixels.width || s.height != pixels.height) {
    s.width = pixels.width;
    s.height = pixels.height;
    s.pixels.assign(static_cast<size_t>(s.width) * static_cast<size_t>(s.height), kDesktopColour);
  }
  // Damage is in surface coordinates and may stick out: -5 to 20 on a surface 16 wide becomes 0 to
  // 16.
  int left = std::max(damaged.left, 0), top = std::max(damaged.top, 0);
  int right = std::min(damaged.right, s.width), bottom = std::min(damaged.bottom, s.height);
  if (left >= right || top >= bottom) return;
  // Both rows advance by pointer; the stores cannot change the strides.
  const size_t fromStride = static_cast<size_t>(pixels.stride);
  const size_t toStride = static_cast<size_t>(s.width);
  // Strides count pixels, not bytes, and the source's may be larger than its width.
  const uint32_t* from = pixels.pixels + static_cast<size_t>(top) * fromStride + left;
  uint32_t* to = s.pixels.data() + static_cast<size_t>(top) * toStride + left;
  for (int y = top; y < bottom; ++y, from += fromStride, to += toStride)
    CopyRow(from, to, right - left);
}

void HeadlessBackend::SetCursor(SurfaceId id, CursorShape shape) {
  if (auto it = surfaces_.find(id); it != surfaces_.end()) it->second.cursor = shape;
}

void HeadlessBackend::SetInputFocus(SurfaceId id) {
  // An unknown id leaves the focus where it was.
  if (surfaces_.count(id)) focus_ = id;
}

uint64_t HeadlessBackend::NowMs() const {
  return MonotonicMs();
}

// Delivers everything queued and returns true without waiting. With an empty queue, a timeout of 0
// just polls, a negative one means wait without limit, and a positive one passes in virtual or
// real time.
bool HeadlessBackend::WaitInput(int64_t timeoutMs, InputSink& sink) {
  bool delivered = false;
  while (!pending_.empty()) {
    // The event is copied and removed before the sink runs, because the sink may call back and
    // change the queue. Events it adds are delivered in this same loop.
    InputEvent e = pending_.front();
    pending_.pop_front();
    sink.OnInput(e);
    delivered = true;
  }
  if (delivered || timeoutMs == 0) return delivered;
  // Counts waits that found the queue empty, not plain polls.
  ++wakeups_;
  // Input comes from the test itself, so an endless wait would never finish; aborting shows the
  // fault at once instead of hanging.
  if (timeoutMs < 0) {
    std::fprintf(stderr,
                 "headless backend: the program waits for input that no test will inject\n");
    std::abort();
  }
  if (VirtualClockInUse()) {
    // Virtual time jumps over the whole wait, so timers fall due without any real delay.
    AdvanceVirtualClock(static_cast<uint64_t>(timeoutMs));
    return false;
  }
  SleepUntilWoken(timeoutMs);
  // Waking early still returns false, since no input was delivered.
  return false;
}

// Wake() and an end signal cut the sleep short; the loop takes the signal.
void HeadlessBackend::SleepUntilWoken(int64_t timeoutMs) {
  // poll skips a negative descriptor, so a missing one does not disturb the other.
  pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {EndSignalFd(), POLLIN, 0}};
  // poll takes an int, so the wait is capped at 2^30 ms, about 12 days.
  const int timeout = static_cast<int>(std::min<int64_t>(timeoutMs, 1 << 30));
  if (poll(fds, 2, timeout) > 0 && (fds[0].revents & POLLIN)) {
    // Reading resets the counter, so several wakes end one sleep. Left unread, it would end every
    // later sleep at once.
    uint64_t count;
    [[maybe_unused]] ssize_t drained = read(wakeFd_, &count, sizeof count);
  }
}

// The counter holds its value, so a wake sent before the sleep starts still cuts it short.
void HeadlessBackend::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

// ---------------------------------------------------------------- input

void HeadlessBackend::Stamp(InputEvent& e) {
  // Modifiers are taken when the event is injected, not when it is delivered.
  e.modifiers = modifiers_;
  e.timeMs = NowMs();
}

InputEvent HeadlessBackend::Pointer(InputKind kind, int x, int y, int button) {
  InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = button;
  // A captured surface gets pointer events wherever they happen; otherwise the surface under the
  // point does, or 0 if there is none.
  e.surface = captured_ ? captured_ : SurfaceAt(x, y);
  Stamp(e);
  return e;
}

void HeadlessBackend::MouseMove(int x, int y) {
  Inject(Pointer(InputKind::MouseMove, x, y, 0));
}

// The modifier changes after the event is queued, so a press does not carry its own button bit but
// later events do. MouseUp clears it afterwards too, so the release still carries it.
void HeadlessBackend::MouseDown(int x, int y, int button) {
  Inject(Pointer(InputKind::ButtonDown, x, y, button));
  modifiers_ |= ButtonBit(button);
}

void HeadlessBackend::MouseUp(int x, int y, int button) {
  Inject(Pointer(InputKind::ButtonUp, x, y, button));
  modifiers_ &= ~ButtonBit(button);
}

void HeadlessBackend::Click(int x, int y, int button) {
  MouseDown(x, y, button);
  MouseUp(x, y, button);
}

void HeadlessBackend::KeyDown(unsigned virtualKey, unsigned character) {
  InputEvent e;
  e.kind = InputKind::KeyDown;
  e.virtualKey = virtualKey;
  e.character = character;
  // Keys go to the focused surface, whatever the pointer is over; 0 means none has the focus.
  e.surface = focus_;
  Stamp(e);
  Inject(e);
  // As with buttons, the press of Shift itself is stamped without ModShift, and the next key
  // carries it.
  modifiers_ |= KeyBit(virtualKey);
}

void HeadlessBackend::KeyUp(unsigned virtualKey) {
  InputEvent e;
  e.kind = InputKind::KeyUp;
  e.virtualKey = virtualKey;
  e.surface = focus_;
  Stamp(e);
  Inject(e);
  modifiers_ &= ~KeyBit(virtualKey);
}

void HeadlessBackend::Type(unsigned virtualKey, unsigned character) {
  KeyDown(virtualKey, character);
  KeyUp(virtualKey);
}

// Merely queues the request; the surface stays until DestroySurface is called.
void HeadlessBackend::RequestClose(SurfaceId id) {
  InputEvent e;
  e.kind = InputKind::CloseRequest;
  e.surface = id;
  Stamp(e);
  Inject(e);
}

// Moves a surface as if from outside the program: the rectangle changes now, and the report waits
// for the next WaitInput. A MoveSurface for the same id before then removes that report.
void HeadlessBackend::PlaceSurface(SurfaceId id, const ScreenRect& rect) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  it->second.rect = rect;
  InputEvent e;
  e.kind = InputKind::SurfaceMoved;
  e.surface = id;
  e.rect = rect;
  Stamp(e);
  Inject(e);
}

// Surfaces keep their rectangles; the queued event carries the new size so the program can react.
void HeadlessBackend::ChangeScreen(int width, int height) {
  width_ = width;
  height_ = height;
  InputEvent e;
  e.kind = InputKind::DisplayChanged;
  e.rect = {0, 0, width, height};
  Stamp(e);
  Inject(e);
}

void HeadlessBackend::EndSession() {
  InputEvent e;
  e.kind = InputKind::SessionEnd;
  Stamp(e);
  Inject(e);
}

void HeadlessBackend::Inject(const InputEvent& event) {
  pending_.push_back(event);
}

// ---------------------------------------------------------------- looking

const HeadlessBackend::SurfaceInfo* HeadlessBackend::Surface(SurfaceId id) const {
  auto it = surfaces_.find(id);
  return it == surfaces_.end() ? nullptr : &it->second;
}

std::vector<SurfaceId> HeadlessBackend::StackOrder() const {
  return stack_;
}

SurfaceId HeadlessBackend::SurfaceAt(int x, int y) const {
  // The stack runs from top to bottom, so the first visible hit is the surface in front.
  for (SurfaceId id : stack_) {
    const SurfaceInfo& s = surfaces_.at(id);
    if (s.visible && Inside(s.rect, x, y)) return id;
  }
  return 0;
}

std::vector<uint32_t> HeadlessBackend::ComposeScreen() const {
  std::vector<uint32_t> screen(static_cast<size_t>(width_) * static_cast<size_t>(height_),
                               kDesktopColour);
  // Goes from bottom to top, so surfaces in front overwrite those behind.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    const SurfaceInfo& s = surfaces_.at(*it);
    if (!s.visible) continue;
    // Uses the size last presented, not the surface's rectangle. Pixels off the screen are
    // dropped: with rect.top at -3, rows 0 to 2 are skipped.
    for (int y = 0; y < s.height; ++y) {
      int sy = s.rect.top + y;
      if (sy < 0 || sy >= height_) continue;
      for (int x = 0; x < s.width; ++x) {
        int sx = s.rect.left + x;
        if (sx < 0 || sx >= width_) continue;
        screen[static_cast<size_t>(sy) * static_cast<size_t>(width_) + static_cast<size_t>(sx)] =
            s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) +
                     static_cast<size_t>(x)];
      }
    }
  }
  return screen;
}

// Composes the whole screen for one pixel, so reading many is cheaper through a single
// ComposeScreen call. Points off the screen give 0.
uint32_t HeadlessBackend::ScreenPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return ComposeScreen()[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                         static_cast<size_t>(x)];
}

std::unique_ptr<Backend> CreateHeadlessBackend(int width, int height) {
  return std::make_unique<HeadlessBackend>(width, height);
}

HeadlessBackend* CurrentHeadless() {
  // CurrentBackend is asked for only once a backend exists; a backend of another kind gives null
  // as well.
  if (!HasBackend()) return nullptr;
  return dynamic_cast<HeadlessBackend*>(&CurrentBackend());
}

}  // namespace zt
