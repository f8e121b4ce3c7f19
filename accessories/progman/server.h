// Program Manager as a DDE server, application and topic "PROGMAN":
// requests for the group list (item "PROGMAN" or "Groups") or a group's
// items (item: the group's name), in CF_TEXT with CR LF line ends; and
// commands in WM_DDE_EXECUTE.
#pragma once

#include <string>

#include "winapi.h"

// The text a request for `item` gets; false for an item there is none of.
bool RequestText(const std::string& item, std::string& text);

// The main window's part of the conversations; TRUE when `message` was a
// DDE message (the answer is then 0).
BOOL HandleProgManServer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
