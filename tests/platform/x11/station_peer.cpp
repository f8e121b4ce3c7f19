// The other program of the station tests. Modes:
//   station_peer serve TITLE CLASS   a window that answers the test messages
//   station_peer mute TITLE          a window whose program never answers
//   station_peer topmost TITLE       a topmost window that handles its events
//   station_peer name NAME           prints the display-wide number of NAME
//   station_peer clipset TEXT        owns the clipboard until told to quit
//   station_peer clipget             prints the clipboard's text
// Every received message is printed as "got MSG WPARAM LPARAM PAYLOAD".
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "backend/station.h"
#include "peer_protocol.h"
#include "winapi/types.h"
#include "backend/clipboard.h"
#include "x11/x11_backend.h"

namespace {

using namespace zt;
using namespace zt::test;

bool quit = false;

// At most 64 bytes of a payload: the test may not read a long output.
std::string Text(const std::vector<uint8_t>& payload) {
  return {payload.begin(),
          payload.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(payload.size(), 64))};
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class Peer : public StationHandler, public InputSink {
 public:
  explicit Peer(Station& station) : station_(station) {}
  SurfaceId window = 0;

  int64_t OnStationMessage(const StationMessage& m, std::vector<uint8_t>&) override {
    Say("got " + std::to_string(m.message) + " " + std::to_string(m.wParam) + " " +
        std::to_string(m.lParam) + " " + Text(m.payload));
    StationMessage back;
    back.target = m.source;
    back.source = window;
    switch (m.message) {
      case kAdd: return static_cast<int64_t>(m.wParam) + m.lParam;
      case kCallBack:
        back.message = kAdd;
        back.wParam = m.wParam;
        back.lParam = m.lParam;
        return 10 * station_.Send(back, kStationSendTimeoutMs, nullptr, nullptr);
      case kEcho:
        back.message = kEchoed;
        back.wParam = m.wParam;
        back.lParam = m.lParam;
        back.payload = m.payload;
        station_.Post(back);
        return 0;
      case kDdeRequest: {
        ATOM item = HIWORD(m.lParam);
        std::string data = "data for " + station_.NameOf(item);
        back.message = kDdeData;
        back.lParam = MAKELPARAM(1, item);
        back.payload.assign(data.begin(), data.end());
        station_.Post(back);
        return 0;
      }
      case kDdeExecute:
        back.message = kDdeAck;
        back.lParam = MAKELPARAM(0x8000, 0);
        back.payload = m.payload;
        station_.Post(back);
        return 0;
      case kQuit: quit = true; return 0;
      default: return -1;
    }
  }
  void OnInput(const InputEvent& event) override {
    if (event.kind == InputKind::CloseRequest || event.kind == InputKind::SessionEnd) quit = true;
  }

 private:
  Station& station_;
};

SurfaceId MakeWindow(Backend& backend, const std::string& title, bool topmost = false) {
  SurfaceParams p;
  p.rect = {10, 10, 110, 60};
  p.title = title;
  p.topmost = topmost;
  SurfaceId id = backend.CreateSurface(p);
  backend.ShowSurface(id, true);
  return id;
}

int Serve(Backend& backend, Station& station, const std::string& title, const std::string& cls) {
  Peer peer(station);
  station.SetHandler(&peer);
  peer.window = MakeWindow(backend, title);
  station.MarkSurface(peer.window, cls);
  Say("ready " + std::to_string(peer.window));
  uint64_t end = backend.NowMs() + 30000;  // never outlives a broken test
  while (!quit && backend.NowMs() < end) backend.WaitInput(1000, peer);
  return 0;
}

int ClipboardSet(Backend& backend, const std::string& text) {
  Peer peer(*CurrentStation());
  CurrentStation()->SetHandler(&peer);
  peer.window = MakeWindow(backend, "clipboard peer");
  CurrentStation()->MarkSurface(peer.window, "ClipPeer");
  if (!CurrentClipboard()->SetText(text)) return 1;
  Say("ready " + std::to_string(peer.window));
  uint64_t end = backend.NowMs() + 30000;
  while (!quit && backend.NowMs() < end) backend.WaitInput(1000, peer);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  auto backend = zt::CreateX11Backend();
  if (!backend) return 1;
  zt::Station& station = *zt::CurrentStation();
  if (mode == "serve" && argc == 4) return Serve(*backend, station, argv[2], argv[3]);
  if (mode == "mute" && argc == 3) {
    SurfaceId id = MakeWindow(*backend, argv[2]);
    station.MarkSurface(id, "Mute");
    Say("ready " + std::to_string(id));
    sleep(30);
    return 0;
  }
  if (mode == "topmost" && argc == 3) {
    Peer peer(station);
    station.SetHandler(&peer);
    peer.window = MakeWindow(*backend, argv[2], true);
    station.MarkSurface(peer.window, "Topmost");
    Say("ready " + std::to_string(peer.window));
    uint64_t end = backend->NowMs() + 30000;
    while (!quit && backend->NowMs() < end) backend->WaitInput(1000, peer);
    return 0;
  }
  if (mode == "name" && argc == 3) {
    Say("number " + std::to_string(station.RegisterName(argv[2])));
    return 0;
  }
  if (mode == "claim" && argc == 3) {
    Say(std::string("claimed ") + (station.ClaimInstance(argv[2]) ? "1" : "0"));
    return 0;
  }
  if (mode == "clipset" && argc == 3) return ClipboardSet(*backend, argv[2]);
  if (mode == "clipget") {
    std::string text;
    if (!zt::CurrentClipboard()->GetText(text)) return 1;
    for (char& c : text)
      if (c == '\r') c = '|';  // line ends shown on one line
      else if (c == '\n') c = '/';
    Say("clip " + text);
    return 0;
  }
  std::fprintf(stderr, "station_peer: bad arguments\n");
  return 2;
}
