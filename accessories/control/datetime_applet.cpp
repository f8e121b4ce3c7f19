/*
 * Shows the date, the time and the host's time zone in a window that a one-second timer refreshes,
 * and offers fields to set the clock where CanSetHostClock allows it. WM_CREATE builds the
 * controls, loads the shared time format, paints the first texts and then starts the timer. Every
 * refresh goes through UpdateDateTime, which reads the clock anew and keeps no time of its own.
 * The Set button leads to SetClockFromFields, which on success refreshes the window and tells the
 * other programs.
 */
#include "datetime_applet.h"

#include <cstdio>

#include "control_state.h"
#include "intl_values.h"

namespace {

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 200;
constexpr UINT kTickTimer = 1;

const char kSetBySystem[] = "The system's clock is set by the system.";

// The time's format, read when the window opens and again when another
// program says [intl] changed, not at every tick.
IntlValues timeFormat;

struct NumberField {
  const char* label;
  int id;
  int x, width, limit;
};

// The limits also keep the casts in SetClockFromFields in range: four digits reach 9999 and fit a
// WORD, two digits reach 99 and fit a BYTE.
const NumberField kFields[] = {
    {"&Year", kYearEdit, 12, 56, 4},      {"&Month", kMonthEdit, 76, 40, 2},
    {"&Day", kDayEdit, 124, 40, 2},       {"&Hour", kHourEdit, 196, 40, 2},
    {"M&inute", kMinuteEdit, 244, 48, 2},
};

void SetNumber(HWND window, int id, int value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%d", value);
  SetDlgItemText(window, id, digits);
}

void FillFieldsFromNow(HWND window) {
  DOSDATETIME now{};
  DosGetDateTime(&now);
  SetNumber(window, kYearEdit, now.year);
  SetNumber(window, kMonthEdit, now.month);
  SetNumber(window, kDayEdit, now.day);
  SetNumber(window, kHourEdit, now.hour);
  SetNumber(window, kMinuteEdit, now.minute);
}

void CreateSettingControls(HWND window) {
  for (const NumberField& f : kFields) {
    AddControl(window, "STATIC", f.label, SS_LEFT, f.x, 104, f.width, 18, -1);
    HWND edit = AddControl(window, "EDIT", "", WS_BORDER | WS_TABSTOP, f.x, 122, f.width, 22, f.id);
    SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(f.limit), 0);
  }
  AddControl(window, "BUTTON", "&Set", BS_PUSHBUTTON | WS_TABSTOP, 300, 120, 48, 26, kSetButton);
  // The fields are filled once, here; the timer does not touch them, so a tick cannot overwrite
  // what the user is typing.
  FillFieldsFromNow(window);
}

void OnCreate(HWND window) {
  AddControl(window, "STATIC", "", SS_LEFT, 12, 12, kClientWidth - 24, 20, kDateText);
  AddControl(window, "STATIC", "", SS_LEFT, 12, 36, kClientWidth - 24, 20, kTimeText);
  AddControl(window, "STATIC", "", SS_LEFT, 12, 66, kClientWidth - 24, 20, kZoneText);
  // The edits and the Set button exist only in this branch; otherwise a line of text takes their
  // place.
  if (CanSetHostClock()) {
    CreateSettingControls(window);
  } else {
    AddControl(window, "STATIC", kSetBySystem, SS_LEFT, 12, 110, kClientWidth - 24, 20, kSetByText);
  }
  AddControl(window, "BUTTON", "Close", BS_DEFPUSHBUTTON | WS_TABSTOP, kClientWidth - 92,
             kClientHeight - 36, 80, 26, IDCANCEL);
  // Has to come before UpdateDateTime, which formats the time with these values.
  ReadIntlValues(&timeFormat);
  UpdateDateTime(window);
  SetTimer(window, kTickTimer, 1000, nullptr);
}

void OnCommand(HWND window, WPARAM id) {
  if (id == IDCANCEL || id == IDOK) DestroyWindow(window);
  else if (id == kSetButton) SetClockFromFields(window);
}

LRESULT CALLBACK DateTimeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_COMMAND: OnCommand(window, wParam); return 0;
    case WM_TIMER: UpdateDateTime(window); return 0;
    case WM_WININICHANGE:
      // A null lParam names no section, so [intl] may be among the changes. The International
      // applet's OK arrives here as "intl" through its broadcast.
      if (lParam == 0 || lstrcmpi(reinterpret_cast<LPCSTR>(lParam), "intl") == 0) {
        ReadIntlValues(&timeFormat);
        UpdateDateTime(window);
      }
      return 0;
    case WM_DESTROY:
      KillTimer(window, kTickTimer);
      ForgetAppletWindow(&control.dateTime);
      return 0;
    default: return AppletDefaultProc(window, message, wParam, lParam);
  }
}

// Clears *ok on an empty or non-numeric field and never sets it, so one flag started at TRUE
// gathers the result of several calls.
int FieldNumber(HWND window, int id, BOOL* ok) {
  BOOL read = FALSE;
  const UINT value = GetDlgItemInt(window, id, &read, FALSE);
  if (!read) *ok = FALSE;
  return static_cast<int>(value);
}

}  // namespace

void RegisterDateTimeClass(HINSTANCE instance) {
  RegisterAppletClass(instance, DateTimeProc, kDateTimeClass);
}

void UpdateDateTime(HWND window) {
  DOSDATETIME now{};
  DosGetDateTime(&now);
  char text[160] = "";
  AppendPictureDate(text, sizeof text, "dddd, d MMMM yyyy", now.year, now.month, now.day,
                    now.dayofweek);
  SetDlgItemText(window, kDateText, text);
  // The Append functions add to what the buffer holds, so it must be emptied before the next line
  // is built.
  text[0] = '\0';
  AppendIntlTime(text, sizeof text, &timeFormat, now.hour, now.minute, now.second);
  SetDlgItemText(window, kTimeText, text);
  char zone[128] = "";
  GetHostTimeZoneText(zone, sizeof zone);
  std::snprintf(text, sizeof text, "Time zone: %s", zone);
  SetDlgItemText(window, kZoneText, text);
}

BOOL SetClockFromFields(HWND window) {
  BOOL ok = TRUE;
  // What the fields do not cover stays zero, so the clock is set to second 0 of the typed minute.
  DOSDATETIME time{};
  time.year = static_cast<WORD>(FieldNumber(window, kYearEdit, &ok));
  time.month = static_cast<BYTE>(FieldNumber(window, kMonthEdit, &ok));
  time.day = static_cast<BYTE>(FieldNumber(window, kDayEdit, &ok));
  time.hour = static_cast<BYTE>(FieldNumber(window, kHourEdit, &ok));
  time.minute = static_cast<BYTE>(FieldNumber(window, kMinuteEdit, &ok));
  // The host is not asked unless all five fields were read. If it then refuses, `ok` is still
  // TRUE, and that selects the message about the date and the time service below.
  if (ok && SetHostLocalTime(&time)) {
    UpdateDateTime(window);
    // Broadcast so that other programs showing the time can follow the new clock at once.
    SendMessage(HWND_BROADCAST, WM_TIMECHANGE, 0, 0);
    return TRUE;
  }
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(window,
             ok ? "The clock could not be set.\n\nThe date must be a real one between 1980 "
                  "and 2099, and the host's time service must accept the change."
                : "Type the year, month, day, hour and minute as numbers.",
             kDateTimeTitle, MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

HWND OpenDateTime() {
  return OpenAppletWindow(kDateTimeClass, kDateTimeTitle, kClientWidth, kClientHeight,
                          &control.dateTime);
}
