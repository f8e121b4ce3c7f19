// USER's calls for the platform itself (the start-up code, other platform
// modules and tests), never for the programs: setting USER up and shutting
// it down, who plays MessageBeep, and dispatching what is ready without
// waiting.
#pragma once

#include <string>

#include "winapi/types.h"

namespace zt::user {

// Sets up the window manager on the current backend (zt::SetBackend must
// have run). Every USER call does this on first use; calling it again
// after a new backend was set starts over with no windows.
void InitUser();
// Destroys every window and forgets all state (end of a program or a
// test); the backend stays.
void ShutdownUser();

// Who plays MessageBeep; null restores the backend's bell.
using MessageBeepHandler = void (*)(UINT type);
void SetMessageBeepHandler(MessageBeepHandler handler);

// Dispatches every message that is ready now (posted, input, paint, due
// timers) without waiting; returns how many were dispatched. Stops early
// at WM_QUIT, which stays pending.
int PumpPending();
// The time (backend clock, ms) at which the next timer falls due, or -1.
int64_t NextTimerDueMs();
// The exit code of a WM_QUIT posted and not yet retrieved, if any.
bool QuitPending(int* exitCode);

// A shareable global memory block holding `text` and its NUL (the form
// CF_TEXT travels in), or null when there is no memory for it.
HGLOBAL TextBlock(const std::string& text);

}  // namespace zt::user
