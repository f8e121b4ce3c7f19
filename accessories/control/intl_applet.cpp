/*
 * Lets the user edit the date and time formats with samples that follow each change. Values come
 * from WIN.INI or the host's locale, go into the controls through FieldsFromValues and come back
 * through ValuesFromFields, both for the samples and for saving. The controls themselves hold the
 * edited state, as no IntlValues outlives a message. Nothing is written until OK reaches
 * ApplyInternational; Cancel just destroys the window.
 */
#include "intl_applet.h"

#include <initializer_list>

#include "control_state.h"

namespace {

constexpr int kLabelX = 12;
constexpr int kLabelWidth = 170;
constexpr int kFieldX = 190;
constexpr int kFieldWidth = 230;
constexpr int kRowHeight = 28;
constexpr int kClientWidth = 432;
constexpr int kClientHeight = 400;
constexpr UINT kSampleTimer = 1;

// True while FieldsFromValues sets the controls. Setting an edit's text sends EN_CHANGE straight
// back into OnCommand, which would otherwise build samples from half-filled controls.
bool filling = false;

struct Row {
  const char* label;
  int id;
  int limit;  // 0: a combo box
};

// The array order is both the order on screen and the Tab order. Each limit is one less than the
// matching IntlValues buffer, 79 for 80 bytes and 10 for 11, which leaves room for the terminating
// null.
const Row kRows[] = {
    {"Date &order:", kDateOrderCombo, 0},
    {"Date &separator:", kDateSeparatorEdit, 1},
    {"S&hort date picture:", kShortDateEdit, 79},
    {"&Long date picture:", kLongDateEdit, 79},
    {"&Clock:", kClockCombo, 0},
    {"&Time separator:", kTimeSeparatorEdit, 1},
    {"&Morning text:", kMorningEdit, 10},
    {"&Afternoon text:", kAfternoonEdit, 10},
};

void AddStrings(HWND combo, std::initializer_list<const char*> items) {
  for (const char* item : items)
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

void CreateRows(HWND window) {
  int y = 12;
  for (const Row& row : kRows) {
    AddControl(window, "STATIC", row.label, SS_LEFT, kLabelX, y + 3, kLabelWidth, 20, -1);
    if (row.limit == 0) {
      HWND combo = AddControl(window, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                              kFieldX, y, kFieldWidth, 100, row.id);
      // The position in the list is the stored value: "Day Month Year" is item 1 and iDate 1,
      // "24-hour" is item 1 and iTime 1. The items must keep this order, and the combo box must
      // not sort them.
      if (row.id == kDateOrderCombo)
        AddStrings(combo, {"Month Day Year", "Day Month Year", "Year Month Day"});
      else AddStrings(combo, {"12-hour", "24-hour"});
    } else {
      HWND edit = AddControl(window, "EDIT", "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, kFieldX,
                             y, kFieldWidth, 22, row.id);
      SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(row.limit), 0);
    }
    y += kRowHeight;
  }
  AddControl(window, "BUTTON", "Leading &zero on hours", BS_AUTOCHECKBOX | WS_TABSTOP, kFieldX, y,
             kFieldWidth, 22, kLeadingZeroCheck);
}

void CreateSamples(HWND window) {
  // Nine rows lie above: the eight of kRows and the check box. That puts the heading at 12 + 9 *
  // 28 + 8 = 272 and the last sample at 338, clear of the buttons at 364. A new row means changing
  // the 9 and the client height.
  const int top = 12 + 9 * kRowHeight + 8;
  AddControl(window, "STATIC", "Sample", SS_LEFT, kLabelX, top, kLabelWidth, 20, -1);
  static const char* const kLabels[3] = {"Long date:", "Short date:", "Time:"};
  for (int i = 0; i < 3; ++i) {
    const int y = top + 22 + i * 22;
    AddControl(window, "STATIC", kLabels[i], SS_LEFT, kLabelX + 12, y, kLabelWidth - 12, 20, -1);
    // Relies on the three sample ids being consecutive in InternationalControl and in the same
    // order as kLabels.
    AddControl(window, "STATIC", "", SS_LEFT, kFieldX, y, kFieldWidth, 20, kLongDateSample + i);
  }
}

void CreateButtons(HWND window) {
  const int y = kClientHeight - 36;
  AddControl(window, "BUTTON", "&Use the system's formats", BS_PUSHBUTTON | WS_TABSTOP, kLabelX, y,
             196, 26, kSystemFormatsButton);
  AddControl(window, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, kClientWidth - 184, y, 80, 26,
             IDOK);
  AddControl(window, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, kClientWidth - 92, y, 80, 26,
             IDCANCEL);
}

void OnCreate(HWND window) {
  CreateRows(window);
  CreateSamples(window);
  CreateButtons(window);
  IntlValues values;
  ReadIntlValues(&values);
  FieldsFromValues(window, &values);
  // The samples show the current time, so they need refreshing even when nothing is edited.
  SetTimer(window, kSampleTimer, 1000, nullptr);
}

void UseSystemFormats(HWND window) {
  // Changes the controls only; WIN.INI keeps its formats until OK.
  IntlValues values;
  SystemIntlValues(&values);
  FieldsFromValues(window, &values);
}

void OnCommand(HWND window, WPARAM id, LPARAM lParam) {
  // The notification code is in the high word of lParam here, and wParam is the bare control id.
  const WORD code = HIWORD(lParam);
  switch (id) {
    case IDOK: ApplyInternational(window); return;
    case IDCANCEL: DestroyWindow(window); return;
    case kSystemFormatsButton: UseSystemFormats(window); return;
    default: break;
  }
  // Edits, combo boxes and the check box each report a change with a code of their own; other
  // notifications, such as a focus change, do not rebuild the samples.
  const bool edited =
      code == EN_CHANGE || code == CBN_SELCHANGE || (id == kLeadingZeroCheck && code == BN_CLICKED);
  if (edited && !filling) UpdateSamples(window);
}

LRESULT CALLBACK InternationalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_COMMAND: OnCommand(window, wParam, lParam); return 0;
    case WM_TIMER: UpdateSamples(window); return 0;
    // The frame has no use for the keyboard itself, so focus given to it moves on to the first
    // field.
    case WM_SETFOCUS: SetFocus(GetDlgItem(window, kDateOrderCombo)); return 0;
    case WM_DESTROY:
      KillTimer(window, kSampleTimer);
      ForgetAppletWindow(&control.international);
      return 0;
    default: return AppletDefaultProc(window, message, wParam, lParam);
  }
}

void GetText(HWND window, int id, char* buffer, int size) {
  GetWindowText(GetDlgItem(window, id), buffer, size);
}

}  // namespace

void RegisterInternationalClass(HINSTANCE instance) {
  RegisterAppletClass(instance, InternationalProc, kInternationalClass);
}

void FieldsFromValues(HWND window, const IntlValues* v) {
  filling = true;
  SendDlgItemMessage(window, kDateOrderCombo, CB_SETCURSEL, static_cast<WPARAM>(v->iDate), 0);
  SetDlgItemText(window, kDateSeparatorEdit, v->sDate);
  SetDlgItemText(window, kShortDateEdit, v->sShortDate);
  SetDlgItemText(window, kLongDateEdit, v->sLongDate);
  SendDlgItemMessage(window, kClockCombo, CB_SETCURSEL, v->iTime != 0 ? 1 : 0, 0);
  SetDlgItemText(window, kTimeSeparatorEdit, v->sTime);
  SetDlgItemText(window, kMorningEdit, v->s1159);
  SetDlgItemText(window, kAfternoonEdit, v->s2359);
  CheckDlgButton(window, kLeadingZeroCheck, v->iTLZero != 0 ? BST_CHECKED : BST_UNCHECKED);
  // Cleared before the single UpdateSamples call, which then sees every control at its new value.
  filling = false;
  UpdateSamples(window);
}

void ValuesFromFields(HWND window, IntlValues* v) {
  const LRESULT order = SendDlgItemMessage(window, kDateOrderCombo, CB_GETCURSEL, 0, 0);
  // With nothing selected CB_GETCURSEL gives CB_ERR, which is negative, and the order falls back
  // to 0.
  v->iDate = order >= 0 && order <= 2 ? static_cast<int>(order) : 0;
  GetText(window, kDateSeparatorEdit, v->sDate, sizeof v->sDate);
  GetText(window, kShortDateEdit, v->sShortDate, sizeof v->sShortDate);
  GetText(window, kLongDateEdit, v->sLongDate, sizeof v->sLongDate);
  v->iTime = SendDlgItemMessage(window, kClockCombo, CB_GETCURSEL, 0, 0) == 1 ? 1 : 0;
  GetText(window, kTimeSeparatorEdit, v->sTime, sizeof v->sTime);
  GetText(window, kMorningEdit, v->s1159, sizeof v->s1159);
  GetText(window, kAfternoonEdit, v->s2359, sizeof v->s2359);
  v->iTLZero = IsDlgButtonChecked(window, kLeadingZeroCheck) == BST_CHECKED ? 1 : 0;
}

void UpdateSamples(HWND window) {
  // Read from the controls at each call, so the samples show unsaved edits too.
  IntlValues v;
  ValuesFromFields(window, &v);
  DOSDATETIME now{};
  DosGetDateTime(&now);
  char text[160] = "";
  AppendPictureDate(text, sizeof text, v.sLongDate, now.year, now.month, now.day, now.dayofweek);
  SetDlgItemText(window, kLongDateSample, text);
  text[0] = '\0';
  AppendPictureDate(text, sizeof text, v.sShortDate, now.year, now.month, now.day, now.dayofweek);
  SetDlgItemText(window, kShortDateSample, text);
  text[0] = '\0';
  // A negative seconds value leaves the seconds and their separator out of the sample.
  AppendIntlTime(text, sizeof text, &v, now.hour, now.minute, -1);
  SetDlgItemText(window, kTimeSample, text);
}

BOOL ApplyInternational(HWND window) {
  IntlValues v;
  ValuesFromFields(window, &v);
  // On failure the window stays open with the user's entries, so OK can be tried again.
  if (!WriteIntlValues(&v)) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(window,
               "The formats could not be written to WIN.INI.\n\nCheck that the Windows "
               "directory can be written to and that the disk is not full.",
               kInternationalTitle, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The window goes first, so the broadcast does not reach it. Even if it was the program's last,
  // PostQuitMessage only queues the end of the loop, and the broadcast still runs to completion.
  DestroyWindow(window);
  BroadcastIntlChange();
  return TRUE;
}

HWND OpenInternational() {
  return OpenAppletWindow(kInternationalClass, kInternationalTitle, kClientWidth, kClientHeight,
                          &control.international);
}
