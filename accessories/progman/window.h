// Program Manager's window: the groups on the left, the items of the
// group chosen on the right with their icons and titles. Double-click or
// Enter starts an item; Delete removes it after asking.
#pragma once

#include "winapi.h"

constexpr const char kProgManClass[] = "ZtProgMan";
constexpr const char kProgManTitle[] = "Program Manager";
// Sent by a second copy to the running one: show the window (both 0).
constexpr const char kOpenMessage[] = "ZtProgManOpen";

HWND CreateProgManWindow(HINSTANCE instance);
// Fills both lists anew from the groups, keeping the group shown.
void RefreshLists(HWND window);
// Enter (start) or Delete (ask, then remove) on the item selected in the
// item list; false for any other key.
bool ItemKey(HWND window, WPARAM key);
HWND ItemList();
// The program's message loop: Enter and Delete in the item list first.
int RunProgManLoop(HWND window);
