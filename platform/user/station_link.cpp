// Windows of other programs on the same display, reached through the
// window station when there is one. Without a station every handle that is
// not one of this program's windows is invalid.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "backend/station.h"
#include "user/dde_transfer.h"
#include "user/message_crossing.h"
#include "user/user_state.h"

namespace zt::user {
namespace {

SurfaceId IdOf(HWND hwnd) {
  return static_cast<SurfaceId>(HandleValue(hwnd));
}

bool MaybeRemote(HWND hwnd) {
  return HandleValue(hwnd) >= kFirstSurfaceId && !Find(hwnd);
}

constexpr size_t kMaxCarriedText = 4096;
// A message another program posts is dropped while this many wait in the
// queue: a program that floods this one costs it bounded memory.
constexpr size_t kMaxQueuedFromOthers = 10000;
// The largest text answer a window gives another program.
constexpr size_t kMaxTextAnswer = 0x10000;

StationMessage Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StationMessage m;
  m.target = IdOf(hwnd);
  m.message = message;
  m.wParam = static_cast<uint64_t>(wParam);
  m.lParam = static_cast<int64_t>(lParam);
  return m;
}

// A sent message for the journey: a text travels as its characters, a
// buffer for an answer as nothing (the answer comes back in the reply).
StationMessage MakeSent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StationMessage m = Make(hwnd, message, wParam, lParam);
  m.sent = true;
  Crossing crossing = CrossingOf(message);
  if (crossing == Crossing::TextIn && lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    m.payload.assign(text, text + strnlen(text, kMaxCarriedText));
    m.payload.push_back(0);
  }
  if (crossing == Crossing::TextIn || crossing == Crossing::TextOut) m.lParam = 0;
  return m;
}

// The answer another program put in its reply, into the caller's buffer of
// `size` bytes, cut to fit and NUL-ended; the number of characters copied.
LRESULT CopyAnswer(const std::vector<uint8_t>& answer, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  size_t n = std::min(answer.size(), static_cast<size_t>(size) - 1);
  if (n) n = strnlen(reinterpret_cast<const char*>(answer.data()), n);
  if (n) std::memcpy(out, answer.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// The text a received message carries, cut at its first NUL (the payload
// comes from another program and is trusted for nothing).
std::string CarriedText(const StationMessage& m) {
  const auto* bytes = reinterpret_cast<const char*>(m.payload.data());
  return std::string(bytes, strnlen(bytes, m.payload.size()));
}

LRESULT SendFromStation(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = UserState();
  ++s.stationDepth;
  LRESULT result = SendMessage(target, message, wParam, lParam);
  --UserState().stationDepth;
  return result;
}

// Another program asks for a text: the window writes it into a buffer here
// of at most the size the sender gave, and what it wrote goes back.
LRESULT AnswerWithText(HWND target, const StationMessage& m, std::vector<uint8_t>& reply) {
  size_t size = static_cast<size_t>(std::min<uint64_t>(m.wParam, kMaxTextAnswer));
  std::vector<char> buffer(size + 1, '\0');
  SendFromStation(target, m.message, static_cast<WPARAM>(size),
                  reinterpret_cast<LPARAM>(buffer.data()));
  size_t n = strnlen(buffer.data(), size);
  reply.assign(buffer.data(), buffer.data() + n);
  return static_cast<LRESULT>(n);
}

class Handler : public StationHandler {
 public:
  int64_t OnStationMessage(const StationMessage& m, std::vector<uint8_t>& reply) override {
    HWND target = ToHwnd(m.target);
    Crossing crossing = CrossingOf(m.message);
    if (!Find(target) || crossing == Crossing::Refused) return 0;
    if (!m.sent && UserState().posted.size() >= kMaxQueuedFromOthers) return 0;
    auto wParam = static_cast<WPARAM>(m.wParam);
    auto lParam = static_cast<LPARAM>(m.lParam);
    if (crossing == Crossing::Dde && !DdeArrive(m, target, lParam)) return 0;
    if (!m.sent) {  // a text or a buffer cannot come by post
      if (crossing == Crossing::Numbers || crossing == Crossing::Dde)
        PostMessage(target, m.message, wParam, lParam);
      return 0;
    }
    if (crossing == Crossing::TextOut) return AnswerWithText(target, m, reply);
    std::string text;
    if (crossing == Crossing::TextIn) {
      if (!m.payload.empty()) text = CarriedText(m);
      // No text travelled: the sender gave none.
      lParam = m.payload.empty() ? 0 : reinterpret_cast<LPARAM>(text.c_str());
    }
    return static_cast<int64_t>(SendFromStation(target, m.message, wParam, lParam));
  }
};

Handler& TheHandler() {
  static Handler handler;
  return handler;
}

}  // namespace

void ConnectStation() {
  if (Station* station = CurrentStation()) station->SetHandler(&TheHandler());
}

void MarkTopLevel(Window* w) {
  if (Station* station = CurrentStation()) station->MarkSurface(w->surface->id, w->cls->name);
}

bool RemoteExists(HWND hwnd) {
  Station* station = CurrentStation();
  return station && MaybeRemote(hwnd) && station->SurfaceExists(IdOf(hwnd));
}

LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Station* station = CurrentStation();
  if (!station || !MaybeRemote(hwnd)) return 0;
  Crossing crossing = CrossingOf(message);
  if (crossing == Crossing::Refused) return 0;
  if (crossing == Crossing::TextOut && (!lParam || wParam == 0)) return 0;
  bool answered = false;
  StationMessage m = MakeSent(hwnd, message, wParam, lParam);
  DdeOutgoing dde;
  if (crossing == Crossing::Dde && !DdePrepare(m, dde)) return 0;
  std::vector<uint8_t> answer;
  auto result = static_cast<LRESULT>(station->Send(m, kStationSendTimeoutMs, &answered, &answer));
  if (crossing == Crossing::Dde) DdeFinish(dde, answered);
  if (crossing == Crossing::TextOut) return answered ? CopyAnswer(answer, wParam, lParam) : 0;
  return result;
}

bool RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Station* station = CurrentStation();
  if (!station || !MaybeRemote(hwnd)) return false;
  Crossing crossing = CrossingOf(message);
  if (crossing != Crossing::Numbers && crossing != Crossing::Dde) return false;
  StationMessage m = Make(hwnd, message, wParam, lParam);
  if (!IsDdeMessage(message)) return station->Post(m);
  DdeOutgoing dde;
  bool delivered = DdePrepare(m, dde) && station->Post(m);
  DdeFinish(dde, delivered);
  return delivered;
}

void BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam, bool post) {
  Station* station = CurrentStation();
  if (post && station && CrossingOf(message) == Crossing::Numbers) {
    station->Broadcast(Make(nullptr, message, wParam, lParam));  // reaches ours too
    return;
  }
  std::vector<HWND> tops = UserState().zorder;
  for (HWND h : tops) {
    if (!Find(h)) continue;
    if (post) PostMessage(h, message, wParam, lParam);
    else SendMessage(h, message, wParam, lParam);
  }
  if (!station || post) return;  // a posted pointer cannot travel: ours only
  for (SurfaceId id : station->OurTopLevels()) {
    HWND h = ToHwnd(id);
    if (!Find(h)) RemoteSend(h, message, wParam, lParam);
  }
}

HWND RemoteFind(LPCSTR className, LPCSTR title) {
  Station* station = CurrentStation();
  if (!station) return nullptr;
  std::string cls = className ? className : "";
  std::string text = title ? title : "";
  SurfaceId id = station->FindTopLevel(className ? &cls : nullptr, title ? &text : nullptr);
  return id ? ToHwnd(id) : nullptr;
}

// The keyboard goes to another program's top-level window as far as the
// display allows; this program loses it at once, as it would lose it to
// any other window.
HWND RemoteSetFocus(HWND hwnd) {
  if (!RemoteExists(hwnd)) return nullptr;
  HWND old = GetFocus();
  DisplayBackend().SetInputFocus(IdOf(hwnd));
  DeactivateApp(hwnd);
  State& s = UserState();
  if (HWND f = s.focus) {  // a focus without an active window
    s.focus = nullptr;
    if (Window* fw = Find(f)) SendLocal(fw, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  return old;
}

HWND RemoteFocus() {
  Station* station = CurrentStation();
  if (!station) return nullptr;
  SurfaceId id = station->FocusedSurface();
  HWND h = id ? ToHwnd(id) : nullptr;
  return h && !Find(h) ? h : nullptr;
}

}  // namespace zt::user

using namespace zt::user;

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (HWND h : UserState().zorder) {
    Window* w = Find(h);
    if (!w || w->destroying) continue;
    if (className && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return RemoteFind(className, windowName);
}
