// The program's entry, split into its stages so that tests can run them
// one by one on the headless backend.
#pragma once

#include "winapi.h"

// Start-up: raises a running copy instead, else reads the settings and
// the reminder file, makes the drawing objects and the ruler window,
// gives the start-up messages and help, and starts the main tick. TRUE
// when the program is to run its message loop, FALSE when it ends at
// once with exit code 0.
BOOL StartProgram(HINSTANCE instance, HINSTANCE previous);
// The message loop; the wParam of the WM_QUIT that ended it.
int RunMessageLoop();
// Releases what start-up made (after the loop).
void EndProgram();

// The ruler window's placement from the stored window keys (MainWndL ...),
// brought onto a screen of the given size.
RECT RulerPlacement(int screenWidth, int screenHeight);
