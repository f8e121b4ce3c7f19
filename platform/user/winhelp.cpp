// WinHelp: a request to the display's one help engine. The engine is a
// program of its own (WINHELP.EXE) whose main window has the class
// kHelpEngineClass; the request travels to it as a global atom (atoms are
// display-wide) named in a sent registered message, and the engine's
// answer says whether it took it. Without a display there is no station
// and so no engine to reach.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "backend/station.h"
#include "kernel/dos_path.h"
#include "winapi/exec.h"
#include "winapi/kernel.h"
#include "winapi/user.h"

namespace {

constexpr char kHelpEngineClass[] = "ZtHelpEngine";
constexpr char kHelpRequestMessage[] = "ZtHelpRequest";
constexpr char kHelpEngineFile[] = "WINHELP.EXE";
// How long a started engine may take to show its window.
constexpr int kEngineStartWaitMs = 10000;
constexpr int kEngineStartPollMs = 20;
// A global atom's name holds at most this many characters.
constexpr size_t kMaxRequestText = 255;
constexpr size_t kMaxHelpFileName = 127;

// The help file's full DOS path (the engine's current directory is not
// the caller's), or empty for a name that is not a DOS path.
std::string FullHelpFileName(LPCSTR name) {
  if (name == nullptr || name[0] == '\0') return {};
  std::string text = name;
  if (text.size() > kMaxHelpFileName) return {};
  if (text.find_first_of(" \t\r\n") != std::string::npos) return {};
  zt::kernel::DosPath parsed;
  if (zt::kernel::ParseDosPath(text, parsed) != 0) return {};
  return zt::kernel::FormatDosPath(parsed);
}

bool IsKnownCommand(UINT command) {
  switch (command) {
    case HELP_CONTEXT:
    case HELP_QUIT:
    case HELP_INDEX:
    case HELP_HELPONHELP:
    case HELP_KEY: return true;
    default: return false;
  }
}

// "<command> <data> <owner> <file>", then a tab and the keyword if any.
std::string RequestText(HWND owner, const std::string& helpFile, UINT command, DWORD data,
                        LPCSTR keyword) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%u %lu %llu ", command, static_cast<unsigned long>(data),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner)));
  std::string text = numbers;
  text += helpFile;
  if (keyword != nullptr) {
    text += '\t';
    text += keyword;
  }
  return text;
}

std::string DirectoryOf(const std::string& file) {
  size_t slash = file.rfind('\\');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// The engine's DOS path: in the Windows directory, the system directory or
// the calling program's own directory, the first that has it.
std::string FindEngineFile() {
  char buffer[260];
  std::string directories[3];
  if (GetWindowsDirectory(buffer, sizeof buffer)) directories[0] = buffer;
  if (GetSystemDirectory(buffer, sizeof buffer)) directories[1] = buffer;
  if (GetModuleFileName(nullptr, buffer, sizeof buffer)) directories[2] = DirectoryOf(buffer);
  for (const std::string& directory : directories) {
    if (directory.empty()) continue;
    std::string candidate = directory + "\\" + kHelpEngineFile;
    OFSTRUCT info{};
    if (OpenFile(candidate.c_str(), &info, OF_EXIST) != HFILE_ERROR) return candidate;
  }
  return {};
}

HWND RunningEngine() {
  return FindWindow(kHelpEngineClass, nullptr);
}

HWND StartEngine() {
  std::string file = FindEngineFile();
  if (file.empty()) return nullptr;
  std::string commandLine = "\"" + file + "\"";
  if (WinExec(commandLine.c_str(), SW_SHOWNORMAL) < 32) return nullptr;
  for (int waited = 0; waited < kEngineStartWaitMs; waited += kEngineStartPollMs) {
    if (HWND engine = RunningEngine()) return engine;
    std::this_thread::sleep_for(std::chrono::milliseconds(kEngineStartPollMs));
  }
  return nullptr;
}

BOOL HandOver(HWND owner, LPCSTR helpFile, UINT command, DWORD data, LPCSTR keyword) {
  if (zt::CurrentStation() == nullptr) return FALSE;
  const std::string file = FullHelpFileName(helpFile);
  if (file.empty() || !IsKnownCommand(command)) return FALSE;
  std::string request = RequestText(owner, file, command, data, keyword);
  if (request.size() > kMaxRequestText) return FALSE;
  HWND engine = RunningEngine();
  // Nothing to close when no engine runs.
  if (engine == nullptr && command == HELP_QUIT) return TRUE;
  if (engine == nullptr) engine = StartEngine();
  if (engine == nullptr) return FALSE;
  ATOM atom = GlobalAddAtom(request.c_str());
  if (atom == 0) return FALSE;
  UINT message = RegisterWindowMessage(kHelpRequestMessage);
  LRESULT taken = SendMessage(engine, message, 0, atom);
  GlobalDeleteAtom(atom);
  return taken != 0 ? TRUE : FALSE;
}

}  // namespace

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data) {
  if (command == HELP_KEY) return FALSE;
  return HandOver(owner, helpFile, command, data, nullptr);
}

BOOL WinHelpKey(HWND owner, LPCSTR helpFile, LPCSTR keyword) {
  if (keyword == nullptr || keyword[0] == '\0') return FALSE;
  return HandOver(owner, helpFile, HELP_KEY, 0, keyword);
}
