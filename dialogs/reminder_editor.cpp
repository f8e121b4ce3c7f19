#include "dialogs/reminder_editor.h"

#include <algorithm>

#include "data/date_picture.h"
#include "data/datetext.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "data/seams.h"
#include "data/settings.h"
#include "dialogs/arrow_buttons.h"
#include "dialogs/shared.h"
#include "resources/resource_ids.h"
#include "ruler/geometry.h"
#include "ruler/scheduler.h"
#include "ruler/seams.h"
#include "ruler/state.h"

namespace {

constexpr char kTemplate[] = "ReminderDialog";
constexpr char kEditCaption[] = "Edit reminder";
constexpr char kNewCaption[] = "Create new reminder";
constexpr int kTextLimit = 255;
constexpr int kLastMinute = 1439;
constexpr int kFirstDay = 1;     // 1 January 1980
constexpr int kLastDay = 62092;  // 31 December 2149
constexpr int kLongestDuration = 65535;
constexpr int kHour = 60;
constexpr int kWeek = 7;
constexpr int kLastArrow = IDC_EDIT_DURATION_FIRST + 3;

// The frequency buttons indexed by frequency, Once to Yearly.
constexpr int kFrequencyButtons[] = {IDC_EDIT_ONCE,   IDC_EDIT_DAILY,   IDC_EDIT_MONFRI,
                                     IDC_EDIT_WEEKLY, IDC_EDIT_MONTHLY, IDC_EDIT_YEARLY};

// The alarm check boxes and the option bit each stands for.
struct OptionBox {
  int id;
  BYTE flag;
};
constexpr OptionBox kOptionBoxes[] = {{IDC_EDIT_SOUND_ALARM, SoundAlarm},
                                      {IDC_EDIT_SOUND_EARLY, SoundEarlyWarning},
                                      {IDC_EDIT_FLASH_EARLY, FlashEarlyWarning}};

// The one open editor's slot and working copies; set anew at every open.
struct Working {
  int slot;
  WORD date, time, duration;
};
Working working{};

ReminderRecord& Record() {
  return reminderTable[working.slot];
}

// The granularity the time arrows step and snap to; a profile cannot make
// it 0 (loading clamps it), but the division stays safe regardless.
int Granule() {
  return std::max(Granularity, 1);
}

void ShowTime(HWND dialog) {
  char text[64] = "";
  AppendTimeText(text, working.time / kHour, working.time % kHour);
  SetDlgItemText(dialog, IDC_EDIT_TIME_TEXT, text);
}

void ShowDate(HWND dialog) {
  char text[128] = "";
  AppendDateText(text, working.date);
  SetDlgItemText(dialog, IDC_EDIT_DATE_TEXT, text);
}

void ShowDuration(HWND dialog) {
  char text[64];
  FormatDuration(working.duration, text);
  SetDlgItemText(dialog, IDC_EDIT_DURATION_TEXT, text);
}

// The step of an arrow button: its image cell (id mod 4) picks big down,
// small down, small up or big up.
int StepOf(UINT id, int small, int big) {
  const int steps[] = {-big, -small, small, big};
  return steps[id % 4];
}

// Time never wraps past midnight and is snapped down to the granularity,
// but only once a time arrow is used.
void StepTime(HWND dialog, UINT id) {
  const int g = Granule();
  const int t = std::clamp(working.time + StepOf(id, g, kHour), 0, kLastMinute);
  working.time = static_cast<WORD>(t / g * g);
  ShowTime(dialog);
}

void StepDate(HWND dialog, UINT id) {
  working.date =
      static_cast<WORD>(std::clamp(working.date + StepOf(id, 1, kWeek), kFirstDay, kLastDay));
  ShowDate(dialog);
}

void StepDuration(HWND dialog, UINT id) {
  const int u = working.duration + StepOf(id, Granule(), kHour);
  working.duration = static_cast<WORD>(std::clamp(u, 0, kLongestDuration));
  ShowDuration(dialog);
}

// The arrow buttons' step action: at the press, then on timer 4.
void CALLBACK StepAction(HWND dialog, UINT, UINT, DWORD) {
  ArrowRepeatSwitch(dialog, StepAction);
  const UINT id = arrowPressedId;
  if (id < IDC_EDIT_DATE_FIRST) StepTime(dialog, id);
  else if (id < IDC_EDIT_DURATION_FIRST) StepDate(dialog, id);
  else StepDuration(dialog, id);
}

int EditorCell(UINT id) {
  return static_cast<int>(id % 4);
}

bool IsArrow(UINT id) {
  return id >= IDC_EDIT_TIME_FIRST && id <= kLastArrow;
}

void FillControls(HWND dialog, const ReminderRecord& r) {
  ShowTime(dialog);
  ShowDate(dialog);
  ShowDuration(dialog);
  SendDlgItemMessage(dialog, IDC_EDIT_TEXT, EM_LIMITTEXT, kTextLimit, 0);
  SetDlgItemText(dialog, IDC_EDIT_TEXT, r.text);
  SetDlgItemText(dialog, IDC_EDIT_LOCATION, r.location);
  // A frequency beyond Yearly (a hand-made file) checks nothing and is
  // kept on OK.
  if (r.frequency <= LastFrequency)
    CheckDlgButton(dialog, kFrequencyButtons[r.frequency], BST_CHECKED);
  for (const OptionBox& box : kOptionBoxes)
    CheckDlgButton(dialog, box.id, (r.flags & box.flag) ? BST_CHECKED : BST_UNCHECKED);
}

BOOL InitEditor(HWND dialog, LPARAM param) {
  const int slot = LOWORD(param);
  editorOpen = dialog;
  PlaceDialog(dialog);
  SetWindowText(dialog, HIWORD(param) == EditorEditMode ? kEditCaption : kNewCaption);
  if (!reminderTable || slot >= MaxReminders) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  editingIndex = slot;
  const ReminderRecord& r = reminderTable[slot];
  working = {slot, r.date, r.time, r.duration};
  FillControls(dialog, r);
  for (int id = IDC_EDIT_TIME_FIRST; id <= kLastArrow; ++id) SubclassArrowButton(dialog, id);
  SetFocus(GetDlgItem(dialog, IDC_EDIT_TEXT));
  return FALSE;
}

bool Checked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

BYTE CheckedFrequency(HWND dialog, BYTE old) {
  for (BYTE f = 0; f <= LastFrequency; ++f)
    if (Checked(dialog, kFrequencyButtons[f])) return f;
  return old;
}

// The run-time bits kept from the old flags and the options as checked;
// the alarm and the early warning count as not given when they are still
// ahead of the clock.
BYTE SettledFlags(HWND dialog, BYTE old, WORD today, WORD now) {
  BYTE flags = old & (AlarmGiven | EarlyWarningGiven | Flashing);
  for (const OptionBox& box : kOptionBoxes)
    if (Checked(dialog, box.id)) flags |= box.flag;
  if (!(flags & FlashEarlyWarning)) flags &= static_cast<BYTE>(~Flashing);
  const WORD date = working.date, time = working.time;
  if (date > today || (date == today && time >= now)) flags &= static_cast<BYTE>(~AlarmGiven);
  // On its own day the warning's minute is worked out modulo 65536, so a
  // reminder just after midnight counts its warning as ahead. A reminder
  // moved to a later day has its warning ahead too.
  const WORD warning = static_cast<WORD>(time - EarlyWarning);
  if (date > today || (date == today && warning >= now))
    flags &= static_cast<BYTE>(~(EarlyWarningGiven | Flashing));
  return flags;
}

void StoreAndEnd(HWND dialog) {
  const WORD today = TodayDayNumber();
  const WORD now = NowMinuteOfDay();
  ReminderRecord& r = Record();
  GetDlgItemText(dialog, IDC_EDIT_TEXT, r.text, sizeof r.text);
  GetDlgItemText(dialog, IDC_EDIT_LOCATION, r.location, sizeof r.location);
  r.date = working.date;
  r.time = working.time;
  r.duration = working.duration;
  r.frequency = CheckedFrequency(dialog, r.frequency);
  r.flags = SettledFlags(dialog, r.flags, today, now);
  // A symbol that stops blinking is redrawn at once.
  if (!(r.flags & Flashing) && working.slot < reminderCount) InvalidateSymbol(working.slot);
  EndDialog(dialog, IDOK);
  editingIndex = -1;
  InvalidateRect(rulerWindow, nullptr, TRUE);
}

// Without asking. For a new reminder the slot lies beyond reminderCount,
// so nothing is removed. The calendar redraws the day the record stood
// on: the working date was never stored.
void DeleteAndEnd(HWND dialog) {
  const WORD day = Record().date;
  DeleteReminder(working.slot, TRUE);
  EndDialog(dialog, IDCANCEL);
  editingIndex = -1;
  SeamRefreshCalendarDay(day);
}

BOOL Command(HWND dialog, WPARAM id) {
  switch (id) {
    case IDOK: StoreAndEnd(dialog); return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      editingIndex = -1;
      return TRUE;
    case IDC_HELP: SeamShowHelp(HELP_CONTEXT, ReminderEditorHelpContext); return TRUE;
    case IDC_EDIT_DELETE: DeleteAndEnd(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK ReminderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitEditor(dialog, lParam);
    case WM_DRAWITEM:
      if (!IsArrow(static_cast<UINT>(wParam))) return FALSE;
      return DrawArrowButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), EditorCell,
                             StepAction);
    case WM_COMMAND: return Command(dialog, wParam);
    case WM_DESTROY:
      editorOpen = nullptr;
      editingIndex = -1;
      return FALSE;
    default: return FALSE;
  }
}

int ReminderDialog(HWND owner, LPARAM param) {
  if (editorOpen) return IDCANCEL;
  return DialogBoxParam(programInstance, kTemplate, owner, ReminderDialogProc, param);
}
