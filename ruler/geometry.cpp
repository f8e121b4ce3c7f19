#include "ruler/geometry.h"

#include <algorithm>
#include <cstdlib>

#include "data/daynumber.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/state.h"

int RulerWidth() {
  int width = clientWidth - leftMargin - rightMargin;
  return width < 0 ? 0 : width;
}

int SpanHours() {
  return EndHour - StartHour;
}

int TickElapsedWidth() {
  if (tickHour < StartHour) return 0;
  const int elapsed = (tickHour - StartHour) * 60 + tickMinute;
  const int width = RulerWidth();
  return std::min(MulDiv(elapsed, width, SpanHours() * 60), width);
}

WORD DrawnDay() {
  return todayShown ? TodayDayNumber() : displayedDay;
}

int ReminderSymbolX(int slot) {
  if (slot < 0 || slot >= reminderCount) return -1;
  const int time = reminderTable[slot].time;
  const int hour = time / 60;
  if (hour < StartHour || hour > EndHour) return -1;
  const int width = RulerWidth();
  if (width == 0) return leftMargin;
  return leftMargin + MulDiv(time - StartHour * 60, width, SpanHours() * 60);
}

WORD TimeFromRulerX(int x) {
  const int width = RulerWidth();
  int t = width == 0 ? StartHour * 60
                     : MulDiv(x - leftMargin, SpanHours() * 60, width) + StartHour * 60;
  const int g = Granularity;
  t = ((t + g / 2) / g) * g;
  if (t > MinutesPerDay - g) t = MinutesPerDay - g;
  if (t < 0) t = 0;
  return static_cast<WORD>(t);
}

int HitReminder(int x, WORD day) {
  const int reach = clientHeight / 4;
  for (int slot = 0; slot < reminderCount; ++slot) {
    if (reminderTable[slot].date != day) continue;
    const int symbolX = ReminderSymbolX(slot);
    if (symbolX != -1 && std::abs(symbolX - x) <= reach) return slot;
  }
  return -1;
}

HRGN SymbolRegion(int x) {
  const int half = clientHeight / 4;
  const POINT corners[3] = {
      {x, clientHeight / 3}, {x - half, clientHeight - 1}, {x + half, clientHeight - 1}};
  return CreatePolygonRgn(corners, 3, ALTERNATE);
}

void InvalidateSymbol(int slot) {
  const int x = ReminderSymbolX(slot);
  if (x == -1) return;
  HRGN region = SymbolRegion(x);
  InvalidateRgn(rulerWindow, region, TRUE);
  DeleteObject(region);
}
