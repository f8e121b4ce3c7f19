/*
 * Looks at the test display by running X command-line tools and parsing their text, and prepares
 * the drive directory a clock is started from. InstallProgram has to run before the clock starts,
 * because a child inherits ZT_DRIVE_C only from the environment at its start. Nothing is cached:
 * each query runs its tool or reads its file anew, so callers poll for changes.
 */
#include "e2e_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "child_program.h"
#include "screenshot.h"

namespace fs = std::filesystem;
using zt::test::RunOutput;

namespace zt::e2e {

// What xwininfo tells of the window with that title ("Width" -> "790",
// "Map State" -> "IsViewable", ...); empty while there is none.
std::map<std::string, std::string> WindowInfo(const std::string& title) {
  std::map<std::string, std::string> out;
  std::istringstream lines(RunOutput({"sh", "-c", "xwininfo -name '" + title + "' 2>/dev/null"}));
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first colon only, so a value may hold more: "  Width: 790" gives "Width" and
    // "790".
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    key.erase(0, key.find_first_not_of(' '));
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    out[key] = value;
  }
  return out;
}

int Number(const std::map<std::string, std::string>& info, const char* key) {
  auto it = info.find(key);
  // A missing key gives -1, which a window partly off the screen can also have as a coordinate;
  // text that is no number gives 0.
  return it == info.end() ? -1 : std::atoi(it->second.c_str());
}

// Waits until the window is on the screen.
bool WaitUntilShown(const std::string& title) {
  // 200 tries with 50 ms between them: at least 10 seconds before giving up.
  for (int i = 0; i < 200; ++i) {
    auto info = WindowInfo(title);
    if (info["Map State"] == "IsViewable") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int VisibleWindows() {
  std::istringstream ids(
      RunOutput({"sh", "-c", "xdotool search --onlyvisible --maxdepth 1 --name '.' 2>/dev/null"}));
  int count = 0;
  for (std::string id; ids >> id;) ++count;
  return count;
}

int SymbolX() {
  const zt::test::Screenshot shot = zt::test::TakeScreenshot();
  for (int x = 0; x < shot.width; ++x)
    if (shot.At(x, kSymbolY) == 0xFF0000u) return x;
  return -1;
}

// C:\ZT holds a copy of the program and a help file, so that nothing is
// written outside the test's directory.
fs::path InstallProgram(const fs::path& drive, const std::string& settings) {
  const fs::path programDir = drive / "ZT";
  fs::create_directories(programDir);
  fs::create_directories(drive / "WINDOWS");
  // Throws when the target exists, so each drive can be installed into only once.
  fs::copy_file(fs::path(zt::test::BinaryDir()) / "ZENTRAVE.EXE", programDir / "ZENTRAVE.EXE");
  std::ofstream(programDir / "ZENTRAVE.HLP") << "help";
  // Empty settings leave no file at all, which is how a first start looks.
  if (!settings.empty()) std::ofstream(drive / "WINDOWS" / "ZENTRAVE.INI") << settings;
  setenv("ZT_DRIVE_C", drive.c_str(), 1);
  return programDir / "ZENTRAVE.EXE";
}

// The keys of [Zentraver] in a profile file.
std::map<std::string, std::string> ProfileKeys(const fs::path& file) {
  std::map<std::string, std::string> keys;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // Lines may end in CR LF; the CR would otherwise stay in the value and spoil comparisons.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

bool EndProgramManager(const fs::path& scratch) {
  const fs::path command = scratch / "exit-progman.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // client reads it.
  std::ofstream(command) << "[ExitProgman]";
  const std::string answer =
      RunOutput({zt::test::BinaryDir() + "/progman_client", "execute", command.string()});
  fs::remove(command);
  // The window is polled only after an "ack " answer; any other answer returns false at once.
  return answer.rfind("ack ", 0) == 0 && Eventually([] {
           return RunOutput({"sh", "-c", "xwininfo -name 'Program Manager' 2>/dev/null"}).empty();
         });
}

}  // namespace zt::e2e
