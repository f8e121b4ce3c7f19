// Calls that address a dialog's controls by id.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/control_common.h"
#include "dlgmgr/dialog_state.h"

HWND GetDlgItem(HWND dialog, int id) {
  if (!dialog) return nullptr;
  // Ids are matched on their low 16 bits, so -1 finds a control whose stored id is 65535. The
  // search runs from the top of the z-order, and the first of several controls with the same id
  // wins.
  WORD wanted = static_cast<WORD>(id);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetWindowWord(c, GWW_ID) == wanted) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  // The stored word is sign-extended, so an id of 65535 comes back as -1.
  return control ? static_cast<int16_t>(GetWindowWord(control, GWW_ID)) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (HWND c = GetDlgItem(dialog, id))
    SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    // GetDlgItemInt parses its buffer without looking at the returned length, so a missing control
    // must still leave an empty string behind.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<int>(
      SendMessage(c, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The longest result, "-2147483648", takes 11 characters and a terminator.
  char text[16];
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof text, "%u", value);
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first, so each early return below reports failure along with its 0.
  if (translated) *translated = FALSE;
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ') ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + static_cast<unsigned>(*p++ - '0');
    // Checked after each digit, so a long run of digits is rejected well before the 64-bit value
    // could wrap.
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ') ++p;
  // Only spaces may follow the digits: "12 " gives 12, while "12a" fails.
  if (*p) return 0;
  // The 16-bit range: 0..65535 unsigned, -32768..32767 signed.
  if (isSigned ? value > (negative ? 32768u : 32767u) : value > 65535u) return 0;
  if (translated) *translated = TRUE;
  long long result = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
  // A negative number travels as its 32-bit pattern: "-5" returns 4294967291, which the caller
  // casts back to int.
  return static_cast<UINT>(result);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (HWND c = GetDlgItem(dialog, id)) SendMessage(c, BM_SETCHECK, id == checkId, 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}
