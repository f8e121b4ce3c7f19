/*
 * Lets the user pick a reminder from an owner-drawn list whose items hold slot numbers of
 * reminderTable instead of strings. Setup measures the columns and stores the two separators that
 * row drawing reads, then adds the slots, which the list orders by asking for comparisons.
 * Accepting a row copies its slot to selectedReminder and ends the dialog. Times and dates are
 * formatted anew for each row drawn, so a change of the international settings needs only new
 * measurements and a repaint.
 */
#include "dialogs/choose_reminder.h"

#include <algorithm>

#include "data/date_picture.h"
#include "data/datetext.h"
#include "data/reminders.h"
#include "dialogs/shared.h"
#include "resources/resource_ids.h"
#include "ruler/seams.h"
#include "ruler/state.h"

namespace {

constexpr char kTemplate[] = "ChooseRmdrDialog";
constexpr char kCutMark[] = "...";
constexpr UINT kItemHeight = 14;
constexpr int kTextBuffer = 80;

// The two column separators in the list's client coordinates: x1 behind
// the widest time text, x2 behind the widest date text.
int separatorX1 = 0;
int separatorX2 = 0;

void TimeText(const ReminderRecord& r, char (&text)[kTextBuffer]) {
  // The buffer must start empty because the formatter appends to it. The record's time is a minute
  // of the day: 870 splits into 14 and 30.
  text[0] = '\0';
  AppendTimeText(text, r.time / 60, r.time % 60);
}

void DateText(const ReminderRecord& r, char (&text)[kTextBuffer]) {
  text[0] = '\0';
  AppendDateText(text, r.date);
}

int TextWidth(HDC dc, LPCSTR text) {
  SIZE size{};
  GetTextExtentPoint(dc, text, lstrlen(text), &size);
  return size.cx;
}

// Measured in the dialog window's own device context, with its default
// font.
void MeasureColumns(HWND dialog) {
  HDC dc = GetDC(dialog);
  int maxTime = 0, maxDate = 0;
  char text[kTextBuffer];
  for (int i = 0; i < reminderCount; ++i) {
    TimeText(reminderTable[i], text);
    maxTime = std::max(maxTime, TextWidth(dc, text));
    DateText(reminderTable[i], text);
    maxDate = std::max(maxDate, TextWidth(dc, text));
  }
  ReleaseDC(dialog, dc);
  // The margins match the offsets in DrawColumns. A widest time of 50 puts the first line at 58,
  // with 8 pixels before the text; a widest date of 60 puts the second at 128, with 5 pixels on
  // each side of the date.
  separatorX1 = maxTime + 8;
  separatorX2 = separatorX1 + 10 + maxDate;
}

BOOL InitDialog(HWND dialog) {
  PlaceDialog(dialog);
  MeasureColumns(dialog);
  HWND list = GetDlgItem(dialog, IDC_CHOOSE_LIST);
  // The list stores the number itself as item data, and drawing, comparing and choosing all use it
  // as an index into the table.
  for (int i = 0; i < reminderCount; ++i) SendMessage(list, LB_ADDSTRING, 0, i);
  SetFocus(list);
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // FALSE because the focus has already been set to the list.
  return FALSE;
}

// Earliest first: by date, then by time. Never equal: of two reminders of
// the same minute, the one being placed counts as the earlier.
int CompareSlots(const COMPAREITEMSTRUCT& c) {
  const ReminderRecord& a = reminderTable[c.itemData1];
  const ReminderRecord& b = reminderTable[c.itemData2];
  // Date decides before time, so 23:00 today sorts ahead of 8:00 tomorrow.
  if (a.date < b.date || (a.date == b.date && a.time <= b.time)) return -1;
  return 1;
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

void DrawRepeatMark(HDC dc, const RECT& item, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Ellipse(dc, item.left + 2, item.top + 3, item.left + 7, item.top + 8);
  // Both objects leave the device context before deletion, as GDI does not free one that is still
  // selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void DrawColumns(HDC dc, const RECT& item, const ReminderRecord& r) {
  char text[kTextBuffer];
  TimeText(r, text);
  TextOut(dc, item.left + 8, item.top, text, lstrlen(text));
  DrawLine(dc, separatorX1, item.top, separatorX1, item.bottom);
  DateText(r, text);
  TextOut(dc, separatorX1 + 5, item.top, text, lstrlen(text));
  DrawLine(dc, separatorX2, item.top, separatorX2, item.bottom);
  // Room for 55 characters, three dots and the terminator, 59 bytes in all.
  char shown[ChooseListTextLength + sizeof kCutMark];
  ShortenListText(r.text, shown, sizeof shown);
  TextOut(dc, separatorX2 + 5, item.top, shown, lstrlen(shown));
}

void DrawRow(const DRAWITEMSTRUCT& d) {
  const ReminderRecord& r = reminderTable[d.itemData];
  const RECT& item = d.rcItem;
  HDC dc = d.hDC;
  // RestoreDC has to run before the pen is deleted, since the pen is still selected until then.
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  const bool selected = d.itemState & ODS_SELECTED;
  const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  SetTextColor(dc, ink);
  HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(dc, &item, back);
  // Only a repeating reminder gets the dot, in the ink of the row so that it shows on the
  // highlight too.
  if (r.frequency != Once) DrawRepeatMark(dc, item, ink);
  HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  SelectObject(dc, black);
  // The rectangle's bottom lies just outside the row, so the dividing line goes one pixel higher.
  DrawLine(dc, item.left, item.bottom - 1, item.right, item.bottom - 1);
  DrawColumns(dc, item, r);
  RestoreDC(dc, saved);  // puts back the pen and the text settings
  DeleteObject(black);
  DeleteObject(back);
}

// A row is drawn whole for every action, so its focus rectangle is drawn
// only while the list has the focus. The empty list's focus rectangle
// stands on nothing drawn and is inverted on and off.
BOOL DrawItem(const DRAWITEMSTRUCT& d) {
  const bool emptyList = static_cast<int>(d.itemID) == -1;
  // Guards the table access in DrawRow: the empty list has no item, and a slot past reminderCount
  // is not drawn.
  const bool inRange = !emptyList && d.itemData < reminderCount;
  if (inRange) DrawRow(d);
  const bool focusAction = d.itemAction & ODA_FOCUS;
  if (focusAction && (emptyList || (inRange && (d.itemState & ODS_FOCUS))))
    DrawFocusRect(d.hDC, &d.rcItem);
  return TRUE;
}

void ChooseSelection(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_CHOOSE_LIST);
  const LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
  // With no selection the index is LB_ERR, and asking for its data gives LB_ERR again, so the
  // dialog ends with 2. selectedReminder is overwritten even then and means something only after a
  // result of 1.
  const LRESULT value = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0);
  selectedReminder = static_cast<int>(value);
  EndDialog(dialog, value != LB_ERR && reminderCount != 0 ? 1 : 2);
}

BOOL Command(HWND dialog, WPARAM id, LPARAM lParam) {
  switch (id) {
    case IDOK: ChooseSelection(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 2); return TRUE;
    case IDC_HELP: SeamShowHelp(HELP_CONTEXT, ChooseReminderHelpContext); return TRUE;
    case IDC_CHOOSE_LIST:
      // The control id fills wParam and the notification code sits in the high word of lParam; a
      // double-click acts like OK.
      if (HIWORD(lParam) == LBN_DBLCLK) ChooseSelection(dialog);
      return TRUE;
    default: return FALSE;
  }
}

void WinIniChange(HWND dialog, LPARAM lParam) {
  if (!IntlSettingsChanged(reinterpret_cast<LPCSTR>(lParam))) return;
  // The separators must be measured again before the repaint, or the new formats could run across
  // the old lines.
  MeasureColumns(dialog);
  InvalidateRect(dialog, nullptr, TRUE);
}

bool FromList(WPARAM id) {
  return id == IDC_CHOOSE_LIST;
}

}  // namespace

INT_PTR CALLBACK ChooseRmdrDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitDialog(dialog);
    // A list of fixed row height sends this before WM_INITDIALOG, so the answer must not depend on
    // anything setup does.
    case WM_MEASUREITEM:
      if (!FromList(wParam)) return FALSE;
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
      return TRUE;
    case WM_COMPAREITEM:
      if (!FromList(wParam)) return 0;
      // The comparison is returned directly: for this message Windows takes the dialog procedure's
      // own return value as the result.
      return CompareSlots(*reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
      if (!FromList(wParam)) return FALSE;
      return DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND: return Command(dialog, wParam, lParam);
    case WM_WININICHANGE: WinIniChange(dialog, lParam); return TRUE;
    default: return FALSE;
  }
}

int ChooseRmdrDialog(HWND owner) {
  return DialogBox(programInstance, kTemplate, owner, ChooseRmdrDialogProc);
}

void ShortenListText(LPCSTR text, LPSTR out, size_t size) {
  if (size == 0) return;
  const size_t length = static_cast<size_t>(lstrlen(text));
  // Leaves a byte for the terminator. A 60 character text in 59 bytes keeps 55 and gains the full
  // mark; in 10 bytes it keeps 9 and the copy below has room only for the terminator, so no dots
  // appear.
  const size_t kept = std::min({length, static_cast<size_t>(ChooseListTextLength), size - 1});
  std::copy_n(text, kept, out);
  out[kept] = '\0';
  // A text of exactly 55 characters is not marked as cut.
  if (length <= static_cast<size_t>(ChooseListTextLength)) return;
  lstrcpyn(out + kept, kCutMark, static_cast<int>(size - kept));
}
