/*
 * Converts between minutes of the day and pixels on the ruler, and builds the regions that draw
 * and repaint reminder symbols. Both directions use the client width, the margins and the span
 * from StartHour to EndHour, so a change to one of these moves the symbols. One triangle and its
 * outline are cached in symbolShapes and shifted sideways on demand; a new window height rebuilds
 * them. A position of -1 means the symbol is not shown and has to be tested for before use.
 */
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

// Serves as a divisor in the conversions, so EndHour has to lie above StartHour; MulDiv answers -1
// for a zero divisor.
int SpanHours() {
  return EndHour - StartHour;
}

int TickElapsedWidth() {
  if (tickHour < StartHour) return 0;
  const int elapsed = (tickHour - StartHour) * 60 + tickMinute;
  const int width = RulerWidth();
  // With hours 8 to 18 and a width of 600, 10:30 gives 150 * 600 / 600 = 150 pixels.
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
  // Rounds to the nearest granule: with g = 15, 607 gives 614 / 15 = 40 and so 600, while 608
  // gives 41 and so 615. A result of 1440 is then cut to 1425, which keeps it within the day.
  t = ((t + g / 2) / g) * g;
  if (t > MinutesPerDay - g) t = MinutesPerDay - g;
  if (t < 0) t = 0;
  return static_cast<WORD>(t);
}

int HitReminder(int x, WORD day) {
  const int reach = clientHeight / 4;
  // Table order, not distance, decides between overlapping symbols. Only x is compared, so a press
  // at any height counts.
  for (int slot = 0; slot < reminderCount; ++slot) {
    if (reminderTable[slot].date != day) continue;
    const int symbolX = ReminderSymbolX(slot);
    if (symbolX != -1 && std::abs(symbolX - x) <= reach) return slot;
  }
  return -1;
}

HRGN SymbolRegion(int x) {
  const int half = clientHeight / 4;
  // The half width equals the reach in HitReminder, so the base and the hit range agree. A height
  // of 36 puts the apex at y 12 and the base at y 35, 9 pixels to either side.
  const POINT corners[3] = {
      {x, clientHeight / 3}, {x - half, clientHeight - 1}, {x + half, clientHeight - 1}};
  return CreatePolygonRgn(corners, 3, ALTERNATE);
}

namespace {

// The pixels of `triangle` with a pixel outside it beside, above or below:
// the triangle less what is left of it under its four one-pixel shifts.
HRGN OutlineOf(HRGN triangle) {
  HRGN inner = CreateRectRgn(0, 0, 0, 0);
  HRGN shifted = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(inner, triangle, nullptr, RGN_COPY);
  const POINT shifts[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (POINT d : shifts) {
    CombineRgn(shifted, triangle, nullptr, RGN_COPY);
    OffsetRgn(shifted, d.x, d.y);
    CombineRgn(inner, inner, shifted, RGN_AND);
  }
  CombineRgn(shifted, triangle, inner, RGN_DIFF);
  DeleteObject(inner);
  return shifted;
}

}  // namespace

const SymbolShapes& SymbolShape(int x) {
  SymbolShapes& s = symbolShapes;
  if (!s.triangle || s.height != clientHeight) {
    DeleteSymbolShapes();
    s.triangle = SymbolRegion(0);
    s.outline = OutlineOf(s.triangle);
    s.height = clientHeight;
    s.x = 0;
  }
  // OffsetRgn moves a region relative to where it stands, so s.x must keep matching the real
  // position of both regions.
  if (x != s.x) {
    OffsetRgn(s.triangle, x - s.x, 0);
    OffsetRgn(s.outline, x - s.x, 0);
    s.x = x;
  }
  return s;
}

void DeleteSymbolShapes() {
  if (symbolShapes.triangle) DeleteObject(symbolShapes.triangle);
  if (symbolShapes.outline) DeleteObject(symbolShapes.outline);
  symbolShapes = {nullptr, nullptr, -1, 0};
}

BOOL SymbolBox(int slot, RECT* box) {
  const int x = ReminderSymbolX(slot);
  if (x == -1) return FALSE;
  const int half = clientHeight / 4;
  *box = RECT{x - half, clientHeight / 3, x + half + 1, clientHeight};
  return TRUE;
}

void RepaintBox(const RECT& box) {
  // A rectangle keeps the update area simple, and one small paint draws
  // only what meets it.
  InvalidateRect(rulerWindow, &box, TRUE);
  UpdateWindow(rulerWindow);
}

void InvalidateSymbol(int slot) {
  const int x = ReminderSymbolX(slot);
  if (x == -1) return;
  InvalidateRgn(rulerWindow, SymbolShape(x).triangle, TRUE);
}
