// A fixture with its own Xvfb server and an X11 backend on it; it is the
// input sink and the station handler, and records what arrives.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "backend/station.h"
#include "child_program.h"
#include "xvfb.h"
#include "x11/x11_backend.h"

namespace zt::test {

// A window id as the X tools take it ("0x1a00003").
inline std::string Hex(SurfaceId id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", id);
  return text;
}

// The number after "label:" in a tool's output (xwininfo), -99999 when
// there is none.
inline int Field(const std::string& text, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(label + R"(:\s*(-?\d+))"))) return -99999;
  return std::stoi(m[1]);
}

class X11Fixture : public ::testing::Test, public InputSink, public StationHandler {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    backend_ = CreateX11Backend();
    ASSERT_TRUE(backend_);
    station_ = CurrentStation();
    ASSERT_TRUE(station_);
    station_->SetHandler(this);
  }
  void TearDown() override { backend_.reset(); }

  void OnInput(const InputEvent& event) override { inputs_.push_back(event); }
  int64_t OnStationMessage(const StationMessage& m, std::vector<uint8_t>&) override {
    messages_.push_back(m);
    return static_cast<int64_t>(m.wParam) + m.lParam;  // answers like the peer's kAdd
  }

  // Handles input until `done` holds or the time is up.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    uint64_t end = backend_->NowMs() + static_cast<uint64_t>(timeoutMs);
    while (!done() && backend_->NowMs() < end) backend_->WaitInput(50, *this);
    return done();
  }
  void Settle(int ms = 200) {
    PumpUntil([] { return false; }, ms);
  }

  SurfaceId Window(ScreenRect rect, const std::string& title, bool topmost = false) {
    SurfaceParams p;
    p.rect = rect;
    p.title = title;
    p.topmost = topmost;
    SurfaceId id = backend_->CreateSurface(p);
    backend_->ShowSurface(id, true);
    return id;
  }

  // A peer program in `mode`; its window id once it says it is ready.
  SurfaceId StartPeer(std::unique_ptr<Child>& child, const std::vector<std::string>& args) {
    std::vector<std::string> argv{BinaryDir() + "/station_peer"};
    argv.insert(argv.end(), args.begin(), args.end());
    child = std::make_unique<Child>(argv);
    std::string ready = child->WaitFor("ready ", 10000);
    return ready.empty() ? 0 : static_cast<SurfaceId>(std::stoul(ready.substr(6)));
  }

  XvfbServer server_;
  std::unique_ptr<Backend> backend_;
  Station* station_ = nullptr;
  std::vector<InputEvent> inputs_;
  std::vector<StationMessage> messages_;
};

}  // namespace zt::test
