// The sound module's calls for the platform itself (the start-up code and
// USER's MessageBeep), never for the programs: the message beep and the
// default beep behind it.
#pragma once

#include <functional>

#include "winapi/types.h"

namespace zt::mm {

// The beep of MessageBeep: the [sounds] entry of WIN.INI for the message
// box icon in mbType (SystemHand, SystemQuestion, SystemExclamation,
// SystemAsterisk; SystemDefault for anything else) when one is set and
// plays, otherwise the default beep. USER's MessageBeep calls this.
void PlayMessageBeep(UINT mbType);

// The default beep: USER sets the display's bell here. Without one, a
// short generated tone plays on the wave device. An empty function clears.
void SetDefaultBeep(std::function<void()> beep);

// Sounds the default beep now (the bell, or the tone).
void DefaultBeep();

}  // namespace zt::mm
