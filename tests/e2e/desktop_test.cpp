// The clock's strip on a modern desktop: on every workspace with its space
// reserved under an EWMH window manager, on the primary of two monitors
// and following a change of it, and twice as large on a dense screen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "child_program.h"
#include "png_reader.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

struct Place {
  int x, y, width, height;
};

Place PlaceOf(const std::string& title) {
  const auto info = WindowInfo(title);
  return {Number(info, "Absolute upper-left X"), Number(info, "Absolute upper-left Y"),
          Number(info, "Width"), Number(info, "Height")};
}

bool PlacedAt(const std::string& title, Place want) {
  return Eventually([&] {
    Place p = PlaceOf(title);
    return p.x == want.x && p.y == want.y && p.width == want.width && p.height == want.height;
  });
}

std::string WindowId(const std::string& title) {
  return RunOutput(
      {"sh", "-c", "xdotool search --name '^" + title + "$' | head -n 1 | tr -d '\\n'"});
}

// The value part of an xprop line ("_NET_WM_PID(CARDINAL) = 42" -> "42").
std::string Property(const std::string& id, const std::string& name) {
  std::string line = RunOutput({"xprop", "-id", id, name});
  size_t at = line.find(" = ");
  if (at == std::string::npos) return "";
  line = line.substr(at + 3);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

std::string RootProperty(const std::string& name) {
  std::string line = RunOutput({"xprop", "-root", name});
  size_t at = line.find(" = ");
  return at == std::string::npos ? "" : line.substr(at + 3, line.find('\n') - at - 3);
}

void StartOpenbox(std::unique_ptr<Child>& manager) {
  manager = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"});
  ASSERT_TRUE(Eventually([] {
    return RunOutput({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
           std::string::npos;
  })) << "openbox did not start";
}

class ClockOnTheDesktop : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("ZT_DRIVE_C"); }
  fs::path Install() { return InstallProgram(fs::path(dir_.path()) / "C", ""); }
  zt::test::TempDir dir_;
};

TEST_F(ClockOnTheDesktop, TheStripIsOnEveryWorkspaceAndMaximisedWindowsEndAboveIt) {
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  std::unique_ptr<Child> manager;
  ASSERT_NO_FATAL_FAILURE(StartOpenbox(manager));
  Child clock({Install().string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const int stripTop = kScreenHeight - 22;
  ASSERT_TRUE(PlacedAt("Zentraver", {5, stripTop, kScreenWidth - 10, 22}));
  const std::string id = WindowId("Zentraver");
  ASSERT_FALSE(id.empty());

  EXPECT_EQ(Property(id, "_NET_WM_DESKTOP"), "4294967295");
  EXPECT_EQ(Property(id, "_NET_WM_STRUT_PARTIAL"),
            "0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 5, " + std::to_string(kScreenWidth - 6));
  EXPECT_EQ(Property(id, "_NET_WM_PID"), std::to_string(clock.pid()));
  EXPECT_EQ(Property(id, "_NET_WM_NAME"), "\"Zentraver\"");
  EXPECT_FALSE(Property(id, "WM_CLASS").empty());
  EXPECT_TRUE(Eventually([&] {
    return RootProperty("_NET_WORKAREA").rfind("0, 0, 800, 578", 0) == 0;
  })) << RootProperty("_NET_WORKAREA");

  Child other({"xlogo", "-geometry", "200x100+100+100"});
  ASSERT_TRUE(WaitUntilShown("xlogo"));
  RunOutput({"wmctrl", "-r", "xlogo", "-b", "add,maximized_vert,maximized_horz"});
  EXPECT_TRUE(Eventually([] {
    Place p = PlaceOf("xlogo");
    return p.height > kScreenHeight / 2 && p.y + p.height <= kScreenHeight - 22;
  })) << PlaceOf("xlogo").y
      << " + " << PlaceOf("xlogo").height;

  // On another workspace the strip is still shown, the other window not.
  RunOutput({"wmctrl", "-s", "1"});
  EXPECT_TRUE(Eventually([] { return WindowInfo("xlogo")["Map State"] != "IsViewable"; }));
  EXPECT_EQ(WindowInfo("Zentraver")["Map State"], "IsViewable");

  // Away from the edge the strip reserves nothing.
  RunOutput({"xdotool", "windowmove", id, "100", "300"});
  ASSERT_TRUE(PlacedAt("Zentraver", {100, 300, kScreenWidth - 10, 22}));
  EXPECT_TRUE(Eventually([&] { return Property(id, "_NET_WM_STRUT_PARTIAL").empty(); }));
  EXPECT_TRUE(Eventually([&] {
    return RootProperty("_NET_WORKAREA").rfind("0, 0, 800, 600", 0) == 0;
  })) << RootProperty("_NET_WORKAREA");
  other.Signal(SIGTERM);
  clock.Signal(SIGTERM);
  clock.Wait(5000);
}

// Two monitors side by side, the right one primary: the interface's
// screen is the right one, so the strip lies along its bottom; when the
// screen shrinks, the strip follows the primary monitor's new bottom.
TEST_F(ClockOnTheDesktop, TheStripLiesAlongThePrimaryMonitorAndFollowsItsChange) {
  zt::test::XvfbServer server(3840, 1080);
  ASSERT_TRUE(server.running());
  int status = -1;
  RunOutput({"xrandr", "--setmonitor", "left", "1920/508x1080/286+0+0", "screen"}, &status);
  ASSERT_EQ(status, 0);
  RunOutput({"xrandr", "--setmonitor", "*right", "1920/508x1080/286+1920+0", "none"}, &status);
  ASSERT_EQ(status, 0);
  Child clock({Install().string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  EXPECT_TRUE(PlacedAt("Zentraver", {1925, 1080 - 22, 1910, 22}));

  // The server refuses the output's old mode on the smaller screen but
  // keeps the new size; the monitors are cut to it.
  RunOutput({"xrandr", "--fb", "3000x900"});
  EXPECT_TRUE(PlacedAt("Zentraver", {1925, 900 - 22, 1070, 22}));
  clock.Signal(SIGTERM);
  clock.Wait(5000);
}

// The strip as it appears on the screen, as pixels.
std::vector<uint32_t> StripPixels(const fs::path& dir, int& width, int& height) {
  const std::string shot = (dir / "strip.png").string();
  RunOutput({zt::test::BinaryDir() + "/zt_screenshot", "--title", "Zentraver", shot});
  std::vector<uint32_t> pixels;
  if (!zt::test::ReadPng(shot, width, height, pixels)) pixels.clear();
  return pixels;
}

std::vector<uint32_t> ShowStrip(const fs::path& program, const fs::path& dir, int scale, int& width,
                                int& height) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::XvfbServer server(kScreenWidth * scale, kScreenHeight * scale);
  if (!server.running()) return {};
  setenv("ZT_SCALE", std::to_string(scale).c_str(), 1);
  Child clock({program.string()});
  unsetenv("ZT_SCALE");
  if (!WaitUntilShown("Zentraver")) return {};
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // drawn
  std::vector<uint32_t> pixels = StripPixels(dir, width, height);
  clock.Signal(SIGTERM);
  clock.Wait(5000);
  return pixels;
}

TEST_F(ClockOnTheDesktop, AtScaleTwoTheStripIsItsPictureAtTwiceTheSize) {
  const fs::path program = Install();
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  std::vector<uint32_t> single = ShowStrip(program, dir_.path(), 1, w1, h1);
  std::vector<uint32_t> twice = ShowStrip(program, dir_.path(), 2, w2, h2);
  ASSERT_FALSE(single.empty());
  ASSERT_FALSE(twice.empty());
  ASSERT_EQ(w1, kScreenWidth - 10);
  ASSERT_EQ(h1, 22);
  ASSERT_EQ(w2, 2 * w1);
  ASSERT_EQ(h2, 2 * h1);
  int differing = 0;
  for (int y = 0; y < h2; ++y)
    for (int x = 0; x < w2; ++x)
      differing += (twice[static_cast<size_t>(y * w2 + x)] & 0xFFFFFF) !=
                   (single[static_cast<size_t>((y / 2) * w1 + x / 2)] & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
}

}  // namespace
