// Reminder commands handed from a second copy of the program to the
// running one over DDE (service "Zentraver", topic "Commands"): the second
// copy sends the command line as an EXECUTE; the running copy runs it on
// its table, saves and repaints, and answers with the command's status in
// the acknowledgement's return code (fAck set for success).
#pragma once

#include "winapi.h"

extern const char commandService[];
extern const char commandTopic[];
// The running copy's answer when it made the change but could not save the
// file: it keeps the change and saves it at a later tick.
constexpr int commandKeptUnsaved = 3;

// The ruler window's part of the conversation; TRUE when `message` was one
// of the command messages (the answer is then 0).
BOOL HandleCommandLink(HWND ruler, UINT message, WPARAM wParam, LPARAM lParam);

// The client's part: hands `commandLine` to a running copy and waits for
// its answer; the command's status, or -1 when no copy answered.
int HandCommandToRunningCopy(HINSTANCE instance, LPCSTR commandLine);
