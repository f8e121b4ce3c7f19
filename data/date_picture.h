// The date text of a day number after the long-date picture (sLongDate
// of datetext.h), appended as the Append routines of datetext.h do and
// kept in the one-entry date cache there.
#pragma once

#include <cstddef>

#include "winapi/types.h"

void AppendDateText(LPSTR text, size_t size, WORD dayNumber);

template <size_t N>
void AppendDateText(char (&text)[N], WORD dayNumber) {
  AppendDateText(text, N, dayNumber);
}
