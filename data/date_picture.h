// The date text of a day number after the long-date picture (sLongDate
// of datetext.h), appended as the Append routines of datetext.h do and
// kept in the one-entry date cache there.
#pragma once

#include <cstddef>

#include "winapi/types.h"

// The month names, indexed by month 1-12 (entry 0 is empty).
extern const char monthNames[13][10];

void AppendDateText(LPSTR text, size_t size, WORD dayNumber);

template <size_t N>
void AppendDateText(char (&text)[N], WORD dayNumber) {
  AppendDateText(text, N, dayNumber);
}
