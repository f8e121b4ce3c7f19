// What the end-to-end tests share: looking at the screen's windows through
// the X tools, installing the clock program into a test's own drive C:, and
// reading its profile.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "xvfb.h"

namespace zt::e2e {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The strip's top line, and a row through the reminder symbols' insides.
constexpr int kStripTop = kScreenHeight - 22;
constexpr int kSymbolY = kScreenHeight - 5;

// What xwininfo tells of the window with that title ("Width" -> "790",
// "Map State" -> "IsViewable", ...); empty while there is none.
std::map<std::string, std::string> WindowInfo(const std::string& title);
int Number(const std::map<std::string, std::string>& info, const char* key);
// Waits until the window is on the screen.
bool WaitUntilShown(const std::string& title);
// The display's visible top-level windows that have a title.
int VisibleWindows();
// x of the first pixel of a symbol's red inside on the strip; -1 for none.
int SymbolX();
// The titles of the screen's top-level windows, top first.
using zt::test::StackedTitles;
// The settings of a user who has run the clock before: no first-time
// dialog and no help window at the start.
inline constexpr const char* kReturningUser =
    "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\n";
// C:\ZT holds a copy of the program and a help file, so that nothing is
// written outside the test's directory; `settings` becomes ZENTRAVE.INI.
// Points ZT_DRIVE_C at `drive`; returns the program's host path.
std::filesystem::path InstallProgram(const std::filesystem::path& drive,
                                     const std::string& settings);
// Asks the display's Program Manager to end (ExitProgman over DDE, through
// progman_client, the command written in `scratch`); true when one answered
// and its window is gone. A Program Manager an installer started stays for
// the display session otherwise.
bool EndProgramManager(const std::filesystem::path& scratch);

// The keys of [Zentraver] in a profile file.
std::map<std::string, std::string> ProfileKeys(const std::filesystem::path& file);

// Polls `done` every 50 ms for up to `ms`; its last answer.
template <typename F>
bool Eventually(F done, int ms = 10000) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// While it lives, the programs a test starts have their clock start at
// `localTime` ("2027-03-10 10:00", through ZT_START_TIME) and run on from
// there, whatever the hour the test runs at.
class ClockStartsAt {
 public:
  explicit ClockStartsAt(const char* localTime) { setenv("ZT_START_TIME", localTime, 1); }
  ~ClockStartsAt() { unsetenv("ZT_START_TIME"); }
  ClockStartsAt(const ClockStartsAt&) = delete;
  ClockStartsAt& operator=(const ClockStartsAt&) = delete;
};

}  // namespace zt::e2e
