// The installer's private window message.
#pragma once

#include "winapi.h"

// Posted once by the title window when its show is over; its handler runs
// the installation. Both parameters 0.
constexpr UINT WM_STARTINSTALL = 0x7000;
