// The clock program's own message texts, and the one way it shows them:
// the beep of the box's icon, then the box with the caption "Zentraver".
#pragma once

#include "winapi.h"

extern const char msgNoMemory[];
extern const char msgNoReminderFile[];
extern const char msgNoHelpFile[];
extern const char msgNoTimers[];
extern const char msgCorruptProgram[];

// MessageBeep(the icon of `type`), then MessageBox; the box's answer.
int ShowProgramMessage(HWND owner, LPCSTR text, UINT type);
