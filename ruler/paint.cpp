// WM_PAINT of the ruler window: frame, date and time text, the ruler with
// its elapsed fill, hour marks and the reminder symbols of the drawn day.
#include <algorithm>

#include "data/date_picture.h"
#include "data/datetext.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/drawing.h"
#include "ruler/geometry.h"
#include "ruler/paint.h"
#include "ruler/state.h"

namespace {

// Whether the two rectangles share a pixel (IntersectRect's answer, kept
// inline: the paint asks it for every line and mark).
inline BOOL RectsMeet(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The area being painted: drawing that cannot reach it would paint nothing
// (a tick repaints a 10-pixel strip), so it is left out.
RECT paintArea = {0, 0, 0, 0};

// A one-pixel line from (x0, y0) to (x1, y1), drawn only if it can reach
// the painted area. No drawing here goes on from the current position.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  const RECT reach = {std::min(x0, x1) - 1, std::min(y0, y1) - 1, std::max(x0, x1) + 2,
                      std::max(y0, y1) + 2};
  if (!RectsMeet(reach, paintArea)) return;
  MoveTo(dc, x0, y0);
  LineTo(dc, x1, y1);
}

void FillIfMeets(HDC dc, const RECT& rect, HBRUSH brush) {
  if (RectsMeet(rect, paintArea)) FillRect(dc, &rect, brush);
}

// Grows the window (not moving it, not activating it) so that the text
// fits, and takes the new size in as WM_SIZE would.
void GrowWindow(HWND hwnd, int width, int height) {
  SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  clientWidth = width;
  clientHeight = height;
  SetRect(&textRect, 0, 0, width, height);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The date and time text at its end of the window, and the margins it
// takes; the window grows when the text does not fit.
void DrawDateTimeText(HWND hwnd, HDC dc) {
  char text[160] = "";
  if (TimeDisplay) AppendTimeText(text, tickHour, tickMinute);
  if (DateDisplay) {
    if (TimeDisplay) lstrcat(text, "  ");
    AppendDateText(text, TodayDayNumber());
  }
  if (lstrlen(text) < static_cast<int>(sizeof text) - 1) lstrcat(text, " ");

  HGDIOBJ oldFont = SelectObject(dc, dateTimeFont);
  SetTextColor(dc, colours[DateTimeTextColour]);
  SetBkMode(dc, TRANSPARENT);
  SIZE size{};
  GetTextExtentPoint(dc, text, lstrlen(text), &size);
  const int w = size.cx, h = size.cy;

  leftMargin = rightMargin = 4;
  int x = clientWidth - w - 6;  // also where an unknown TimeAndDate puts it
  if (TimeAndDate == 1004) {
    leftMargin = w + 8;
    x = 6;
    SetRect(&textRect, 4, 0, w + 8, clientHeight);
  } else {
    if (TimeAndDate == 1005) rightMargin = w + 8;
    SetRect(&textRect, clientWidth - w - 8, 0, clientWidth, clientHeight);
  }
  TextOut(dc, x, 3, text, lstrlen(text));
  SelectObject(dc, oldFont);

  if (clientWidth - leftMargin - rightMargin < 0 || clientHeight - h - 7 < 0)
    GrowWindow(hwnd, std::max(leftMargin + rightMargin, clientWidth),
               std::max(h + 7, clientHeight));
  else if (w != lastTextWidth) InvalidateRect(hwnd, nullptr, TRUE);
  lastTextWidth = w;
  shownHour = tickHour;
  shownMinute = tickMinute;
}

// The hour lines, ticks and labels whose marks fall in the painted area.
void DrawHours(HDC dc, const RECT& paint, int width, int span) {
  const int rulerHeight = clientHeight - 7;
  const int tickEnd = 3 + rulerHeight;
  int first = (paint.left - leftMargin) * span / width - 1;
  int last = (paint.right - leftMargin) * span / width;
  first = std::max(first, 0);
  last = std::max(last, 0);
  const int end = std::min(last + 1, span);
  for (int k = first; k < end; ++k) {
    const int x = leftMargin + MulDiv(width, k, span);
    if (k > first) Line(dc, x, 4, x, clientHeight - 4);
    char label[32] = "";
    AppendHourLabel(label, StartHour + k);
    TextOut(dc, x + 2, 3, label, lstrlen(label));
    const int quarterTop = 3 + (rulerHeight * 3) / 4;
    const int halfTop = 3 + rulerHeight / 2;
    int tx = leftMargin + MulDiv(width, 4 * k + 1, 4 * span);
    Line(dc, tx, quarterTop, tx, tickEnd);
    tx = leftMargin + MulDiv(width, 4 * k + 3, 4 * span);
    Line(dc, tx, quarterTop, tx, tickEnd);
    tx = leftMargin + MulDiv(width, 2 * k + 1, 2 * span);
    Line(dc, tx, halfTop, tx, tickEnd);
  }
}

// Whether the symbol at x, outline included, reaches into the painted area;
// one that does not would draw nothing, so its region is not built.
BOOL SymbolMeets(int x, const RECT& paint) {
  const int half = clientHeight / 4;
  const RECT bounds = {x - half, clientHeight / 3, x + half + 1, clientHeight};
  return RectsMeet(bounds, paint);
}

void DrawSymbols(HDC dc, const RECT& paint) {
  const WORD day = DrawnDay();
  for (int slot = 0; slot < reminderCount; ++slot) {
    const ReminderRecord& r = reminderTable[slot];
    if (r.date != day) continue;
    const int x = ReminderSymbolX(slot);
    if (x == -1 || ((r.flags & Flashing) && !blinkPhaseOn)) continue;
    if (!SymbolMeets(x, paint)) continue;
    const SymbolShapes& shape = SymbolShape(x);
    FillRgn(dc, shape.triangle, symbolBrush);
    FillRgn(dc, shape.outline, symbolOutlineBrush);
  }
}

// The ruler between the margins: the elapsed fill, the rest, the hours
// and the reminder symbols.
void DrawRuler(HDC dc, const RECT& paint, int width) {
  const int top = 3, bottom = clientHeight - 4, right = clientWidth - rightMargin;
  const RECT filled = {leftMargin, top, leftMargin + elapsedWidth, bottom};
  const RECT rest = {leftMargin + elapsedWidth, top, right, bottom};
  FillIfMeets(dc, filled, rulerForegroundBrush);
  FillIfMeets(dc, rest, rulerBackgroundBrush);

  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Line(dc, leftMargin, bottom, leftMargin, top);
  Line(dc, leftMargin, top, right - 1, top);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Line(dc, right - 1, top, right - 1, bottom);
  Line(dc, right - 1, bottom, leftMargin, bottom);

  SelectObject(dc, divisionsPen);
  HGDIOBJ oldFont = SelectObject(dc, rulerFont);
  SetTextColor(dc, colours[RulerTextColour]);
  SetBkMode(dc, TRANSPARENT);
  DrawHours(dc, paint, width, SpanHours());
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  DrawSymbols(dc, paint);
}

}  // namespace

namespace {

void DrawFrameLines(HDC dc) {
  const int w = clientWidth, h = clientHeight;
  HGDIOBJ oldPen = SelectObject(dc, rulerActive ? activeFramePen : GetStockObject(WHITE_PEN));
  Line(dc, 0, h, 0, 0);
  Line(dc, 0, 0, w - 1, 0);
  if (!rulerActive) SelectObject(dc, GetStockObject(BLACK_PEN));
  Line(dc, w - 1, 0, w - 1, h - 1);
  Line(dc, w - 1, h - 1, 0, h - 1);
  SelectObject(dc, oldPen);
}

}  // namespace

void DrawFrame(HDC dc) {
  paintArea = RECT{0, 0, clientWidth, clientHeight};
  DrawFrameLines(dc);
}

void PaintRuler(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  todayShown = !(mainDialogWindow && displayedDay != TodayDayNumber());
  paintArea = ps.rcPaint;
  DrawFrameLines(dc);
  if (!TimeDisplay && !DateDisplay) leftMargin = rightMargin = 4;
  else if (RectsMeet(ps.rcPaint, textRect)) DrawDateTimeText(hwnd, dc);

  const int width = RulerWidth();
  elapsedWidth = todayShown ? TickElapsedWidth() : 0;
  if (ZentraverDisplay && width >= 40) DrawRuler(dc, ps.rcPaint, width);
  timeAtLastPaint = tickSeconds;
  hourAtLastPaint = tickHour;
  EndPaint(hwnd, &ps);
}
