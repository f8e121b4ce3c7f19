// Windows of other programs on the same display, reached through the
// window station when there is one. Without a station every handle that is
// not one of this program's windows is invalid.
#include <cstring>
#include <strings.h>

#include "backend/station.h"
#include "user/dde_transfer.h"
#include "user/user_state.h"

namespace zt::user {
namespace {

SurfaceId IdOf(HWND hwnd) { return static_cast<SurfaceId>(HandleValue(hwnd)); }

bool MaybeRemote(HWND hwnd) { return HandleValue(hwnd) >= kFirstSurfaceId && !Find(hwnd); }

// Messages whose lParam points to a text: another program cannot follow
// the pointer, so a sent one carries the text itself.
bool CarriesText(UINT message) {
  return message == WM_WININICHANGE || message == WM_DEVMODECHANGE || message == WM_SETTEXT;
}

constexpr size_t kMaxCarriedText = 4096;

StationMessage Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StationMessage m;
  m.target = IdOf(hwnd);
  m.message = message;
  m.wParam = static_cast<uint64_t>(wParam);
  m.lParam = static_cast<int64_t>(lParam);
  return m;
}

StationMessage MakeSent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StationMessage m = Make(hwnd, message, wParam, lParam);
  m.sent = true;
  if (CarriesText(message) && lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    m.payload.assign(text, text + strnlen(text, kMaxCarriedText));
    m.payload.push_back(0);
    m.lParam = 0;
  }
  return m;
}

// The text a received message carries, cut at its first NUL (the payload
// comes from another program and is trusted for nothing).
std::string CarriedText(const StationMessage& m) {
  const auto* bytes = reinterpret_cast<const char*>(m.payload.data());
  return std::string(bytes, strnlen(bytes, m.payload.size()));
}

class Handler : public StationHandler {
 public:
  int64_t OnStationMessage(const StationMessage& m) override {
    HWND target = ToHwnd(m.target);
    if (!Find(target)) return 0;
    auto wParam = static_cast<WPARAM>(m.wParam);
    auto lParam = static_cast<LPARAM>(m.lParam);
    if (IsDdeMessage(m.message)) lParam = DdeArrive(m, target);
    if (!m.sent) {
      if (!CarriesText(m.message)) PostMessage(target, m.message, wParam, lParam);
      return 0;
    }
    std::string text;
    if (CarriesText(m.message) && !m.payload.empty()) {
      text = CarriedText(m);
      lParam = reinterpret_cast<LPARAM>(text.c_str());
    } else if (CarriesText(m.message)) {
      lParam = 0;  // a pointer into another program means nothing here
    }
    State& s = S();
    ++s.stationDepth;
    LRESULT result = SendMessage(target, m.message, wParam, lParam);
    --S().stationDepth;
    return static_cast<int64_t>(result);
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
  bool answered = false;
  StationMessage m = MakeSent(hwnd, message, wParam, lParam);
  DdeOutgoing dde;
  if (IsDdeMessage(message) && !DdePrepare(m, dde)) return 0;
  LRESULT result = static_cast<LRESULT>(station->Send(m, kStationSendTimeoutMs, &answered));
  if (IsDdeMessage(message)) DdeFinish(dde, answered);
  return result;
}

bool RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Station* station = CurrentStation();
  if (!station || !MaybeRemote(hwnd) || CarriesText(message)) return false;
  StationMessage m = Make(hwnd, message, wParam, lParam);
  if (!IsDdeMessage(message)) return station->Post(m);
  DdeOutgoing dde;
  bool delivered = DdePrepare(m, dde) && station->Post(m);
  DdeFinish(dde, delivered);
  return delivered;
}

void BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam, bool post) {
  Station* station = CurrentStation();
  if (post && station && !CarriesText(message)) {
    station->Broadcast(Make(nullptr, message, wParam, lParam));  // reaches ours too
    return;
  }
  std::vector<HWND> tops = S().zorder;
  for (HWND h : tops) {
    if (!Find(h)) continue;
    if (post) PostMessage(h, message, wParam, lParam);
    else SendMessage(h, message, wParam, lParam);
  }
  if (!station || post) return;  // a posted text cannot travel: ours only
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
  B().SetInputFocus(IdOf(hwnd));
  DeactivateApp(hwnd);
  State& s = S();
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
  for (HWND h : S().zorder) {
    Window* w = Find(h);
    if (!w || w->destroying) continue;
    if (className && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return RemoteFind(className, windowName);
}
