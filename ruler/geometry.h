// The ruler's geometry: where a reminder's symbol stands, which time a
// position on the ruler means, which reminder a position hits.
#pragma once

#include "ruler/state.h"
#include "winapi.h"

// RW: the ruler's width, W - left margin - right margin, at least 0.
int RulerWidth();
// EndHour - StartHour.
int SpanHours();
// E for the latest tick's time on today's ruler: the part of the span
// that has passed, in pixels of RW, at most RW.
int TickElapsedWidth();
// The day whose reminders are drawn and hit: today while todayShown,
// else the displayed day.
WORD DrawnDay();

// x of the reminder's symbol, or -1 when it is not shown (a slot outside
// the table, an hour before StartHour or after EndHour).
int ReminderSymbolX(int slot);
// The minute of day at ruler position x, rounded to Granularity and at
// most one granule before midnight.
WORD TimeFromRulerX(int x);
// The first slot of `day` whose symbol lies within H div 4 of x; -1.
int HitReminder(int x, WORD day);
// The symbol's triangle at x; the caller deletes it.
HRGN SymbolRegion(int x);
// The symbol's triangle and its one-pixel outline (what FrameRgn(1, 1)
// paints) at x, kept by the ruler: valid until the next call; not deleted
// by the caller.
const SymbolShapes& SymbolShape(int x);
void DeleteSymbolShapes();
// Invalidates (with erasing) the symbol of a slot, if it is shown.
void InvalidateSymbol(int slot);
// The box around the symbol of a slot; FALSE when it is not shown.
BOOL SymbolBox(int slot, RECT* box);
// Paints a part of the ruler (with erasing) again now.
void RepaintBox(const RECT& box);
