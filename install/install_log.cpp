/*
 * Writes the install log through one file handle, where HFILE_ERROR means that no log is open.
 * LogNumber and LogLine go through LogText, which does the writing and checks it. A failure goes
 * to the replaceable installLogFailed handler, and by default that ends the program.
 */
#include "install/install_log.h"

#include <cstdio>
#include <cstdlib>

namespace {

HFILE logFile = HFILE_ERROR;

void ShowLogFailureAndEnd(int errorNumber) {
  char text[160];
  std::snprintf(text, sizeof text,
                "The installation log C:\\Install.LOG cannot be written (input/output error %d). "
                "The installation ends now.",
                errorNumber);
  MessageBeep(MB_ICONHAND);
  MessageBox(nullptr, text, "Installation error", MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
  std::exit(1);
}

// The handle is closed and cleared before the handler is called, so if a replaced handler returns,
// later log calls do nothing.
void Fail(int errorNumber) {
  if (logFile != HFILE_ERROR) _lclose(logFile);
  logFile = HFILE_ERROR;
  installLogFailed(errorNumber);
}

}  // namespace

void (*installLogFailed)(int errorNumber) = ShowLogFailureAndEnd;

void OpenInstallLog() {
  OFSTRUCT of{};
  logFile = OpenFile(kInstallLogPath, &of, OF_CREATE);
  if (logFile == HFILE_ERROR) return Fail(of.nErrCode ? of.nErrCode : DOSERR_CANNOT_MAKE);
  DOSDATETIME now{};
  DosGetDateTime(&now);
  LogText("Started installation on ");
  // Numbers are not padded: a start at 09:05:03 is logged as 9:5:3.
  LogNumber(now.year), LogText("/"), LogNumber(now.month), LogText("/"), LogNumber(now.day);
  LogText(" at ");
  LogNumber(now.hour), LogText(":"), LogNumber(now.minute), LogText(":"), LogNumber(now.second);
  LogLine("");
}

void LogText(const std::string& text) {
  if (logFile == HFILE_ERROR || text.empty()) return;
  const UINT written = _lwrite(logFile, text.data(), static_cast<UINT>(text.size()));
  if (written == static_cast<UINT>(HFILE_ERROR)) return Fail(DOSERR_ACCESS_DENIED);
  // A short count without an error value means the disk took only part of the text.
  if (written != text.size()) Fail(DOSERR_DISK_FULL);
}

void LogNumber(long number) {
  LogText(std::to_string(number));
}

void LogLine(const std::string& text) {
  LogText(text);
  LogText("\r\n");
}

void CloseInstallLog() {
  LogLine("End of installation");
  // The last line may itself have failed, and Fail has then closed the file and reported it; this
  // avoids a second report.
  if (logFile == HFILE_ERROR) return;
  const HFILE closed = _lclose(logFile);
  logFile = HFILE_ERROR;
  if (closed == HFILE_ERROR) installLogFailed(DOSERR_INVALID_HANDLE);
}

void DeleteInstallLog() {
  OFSTRUCT of{};
  if (OpenFile(kInstallLogPath, &of, OF_DELETE) == HFILE_ERROR)
    installLogFailed(of.nErrCode ? of.nErrCode : DOSERR_ACCESS_DENIED);
}
