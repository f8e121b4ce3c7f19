// The first-time dialog "FirstTimeDialog": greets a new user at start-up
// and ticks off its three paragraphs one by one, 3.0, 4.5 and 6.0 seconds
// after it opens. Its check box decides DisplayFirstTimeMsg.
#pragma once

#include "winapi.h"

constexpr UINT FirstTimeTickTimer = 6;
constexpr UINT FirstTimeTickPeriod = 1500;  // ms

INT_PTR CALLBACK FirstTimeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Modal, owned by `owner` (the ruler window, which stays usable). Sets
// DisplayFirstTimeMsg: 0 when the box was checked, else 1.
void FirstTimeDialog(HWND owner);
