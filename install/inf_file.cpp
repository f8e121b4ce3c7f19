/*
 * Loads the control file into the shared install state and decides whether installation may go on.
 * CheckInfFile derives the source directory from the running module's path; ReadControlFile then
 * reads the product, the program and two lists of file names through the Windows profile
 * functions. Both lists share one array, program files first, so the program count must be settled
 * before the system section is read.
 */
#include "install/inf_file.h"

#include <algorithm>
#include <string>

#include "install/dos_names.h"
#include "install/install_log.h"

namespace {

// `limit` must not exceed kMaxInfText, the room in the buffer. A longer value is cut to `limit`
// characters, and a missing key gives an empty string.
std::string ReadText(const std::string& path, const char* section, const std::string& key,
                     size_t limit) {
  char buffer[kMaxInfText + 1] = {};
  GetPrivateProfileString(section, key.c_str(), "", buffer, static_cast<int>(limit + 1),
                          path.c_str());
  return std::string(buffer).substr(0, limit);
}

// Reads `count` pairs of `section` into `files`; how many are complete and
// made of plain names.
int ReadPairs(const std::string& path, const char* section, int count, InstallFile* files) {
  int complete = 0;
  // Keys count from 1 and the array from 0, so Source1 and Target1 go to files[0]. The caller
  // keeps `count` within the room left in `files`.
  for (int k = 1; k <= count; ++k) {
    InstallFile& f = files[k - 1];
    f.source = ReadText(path, section, "Source" + std::to_string(k), kMaxFileName);
    f.target = ReadText(path, section, "Target" + std::to_string(k), kMaxFileName);
    if (IsPlainDosName(f.source) && IsPlainDosName(f.target)) ++complete;
  }
  return complete;
}

void LogPairs(const char* heading, int count, const InstallFile* files) {
  LogText(heading), LogNumber(count), LogLine("");
  for (int k = 0; k < count; ++k)
    LogText("  "), LogText(files[k].source), LogText(" -> "), LogLine(files[k].target);
}

// Narrowed to 16 bits: Files=40000 becomes -25536, which the clamp in ReadControlFile turns into
// 0. A missing key gives 0 too.
int ReadCount(const std::string& path, const char* section) {
  return static_cast<int>(
      static_cast<short>(GetPrivateProfileInt(section, "Files", 0, path.c_str())));
}

constexpr const char* kControlFileError =
    "There is a problem with the installation control file INSTALL.INF, which means that product "
    "installation cannot be completed.\r\n\r\nYour product documentation or README.TXT file will "
    "tell you how to obtain support.";

}  // namespace

bool ReadControlFile(InstallState& state) {
  LogText("  Source dir = "), LogLine(state.sourceDir);
  const std::string path = state.sourceDir + "\\" + "Install" + ".INF";
  state.product = ReadText(path, kInstallId, "Product", kMaxInfText);
  LogText("  Product = "), LogLine(state.product);
  LogText("  InstallID = "), LogLine(kInstallId);
  state.program = ReadText(path, kInstallId, "Program", kMaxInfText);
  LogText("  Program = "), LogLine(state.program);
  // Without a product name the file is rejected before the counts and lists are touched.
  if (state.product.empty()) return false;

  state.programFiles = std::clamp(ReadCount(path, kInstallId), 0, kMaxInstallFiles);
  const int programPairs = ReadPairs(path, kInstallId, state.programFiles, state.files);
  LogPairs("  Files = ", state.programFiles, state.files);
  // Program files take their entries first: 15 of them leave room for at most 5 system files.
  state.systemFiles =
      std::clamp(ReadCount(path, "System"), 0, kMaxInstallFiles - state.programFiles);
  InstallFile* system = state.files + state.programFiles;
  const int systemPairs = ReadPairs(path, "System", state.systemFiles, system);
  LogPairs("  SysFiles = ", state.systemFiles, system);
  const bool programSafe = state.program.empty() || IsRelativeDosPath(state.program);
  return programPairs == state.programFiles && systemPairs == state.systemFiles && programSafe;
}

bool CheckInfFile(HWND owner) {
  LogLine("CheckInfFile");
  char own[260] = {};
  GetModuleFileName(nullptr, own, sizeof own);
  const std::string ownPath = own;
  const size_t slash = ownPath.rfind('\\');
  // A:\INSTALL.EXE gives "A:"; ReadControlFile puts the backslash back when it builds the path.
  installState.sourceDir = slash == std::string::npos ? "" : ownPath.substr(0, slash);
  if (ReadControlFile(installState)) return true;
  MessageBeep(MB_ICONHAND);
  MessageBox(owner, kControlFileError, "Installation error", MB_OK | MB_ICONHAND);
  return false;
}
