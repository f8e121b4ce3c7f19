// The install log at C:\Install.LOG: text lines ending in CR LF. A log that
// cannot be written ends the installer at once (LogFailed).
#pragma once

#include <string>

#include "winapi.h"

constexpr const char* kInstallLogPath = "C:\\Install.LOG";

// Called with the DOS error number when the log cannot be created, written,
// closed or deleted. The default shows a system-modal stop box with the
// number and ends the program; tests put a recorder here.
extern void (*installLogFailed)(int errorNumber);

// Creates or truncates the log and writes its first line with the local
// date and time.
void OpenInstallLog();
void LogText(const std::string& text);
void LogNumber(long number);
void LogLine(const std::string& text);
// Writes "End of installation" and closes the file.
void CloseInstallLog();
// Deletes the closed log.
void DeleteInstallLog();
