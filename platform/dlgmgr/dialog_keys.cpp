// Keyboard navigation of dialogs: tab order, groups, the default button,
// Enter and Esc, mnemonics.
#include <cctype>

#include "controls/control_common.h"
#include "dlgmgr/dialog_state.h"
#include "winapi/kernel.h"

namespace zt::dlg {

using ctl::StyleOf;
using ctl::WindowTextOf;

namespace {

// Visible and enabled by its own style: a dialog's controls count as
// visible while the dialog itself is still hidden during set-up.
bool Usable(HWND control) {
  DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// With a message, the control can answer for that particular key; with null it describes itself in
// general.
LRESULT DlgCode(HWND control, MSG* msg) {
  return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(LRESULT code) {
  return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// The dialog's control that is or contains `hwnd` (a combo box's edit
// field stands for the combo box).
HWND DirectChild(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) {
    // For a window that is not a child, GetParent gives its owner, so climbing further would leave
    // the dialog. The dialog window itself therefore ends up as null too.
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return nullptr;
    hwnd = GetParent(hwnd);
  }
  return hwnd;
}

int IndexOf(const std::vector<HWND>& list, HWND hwnd) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == hwnd) return static_cast<int>(i);
  return -1;
}

// In a group of radio buttons the keyboard lands on the checked one.
HWND CheckedRadioOfGroup(HWND dialog, HWND radio) {
  if (!(DlgCode(radio, nullptr) & DLGC_RADIOBUTTON)) return radio;
  if (SendMessage(radio, BM_GETCHECK, 0, 0)) return radio;
  HWND c = radio;
  // Goes once round the group and falls back to the button it started from when none is checked.
  do {
    if ((DlgCode(c, nullptr) & DLGC_RADIOBUTTON) && SendMessage(c, BM_GETCHECK, 0, 0)) return c;
    c = GetNextDlgGroupItem(dialog, c, FALSE);
  } while (c && c != radio);
  return radio;
}

char MnemonicOf(const std::string& text) {
  // The last character is never taken as a marker, so a trailing '&' names no letter. In "A && &B"
  // the doubled '&' is skipped as a literal and 'B' is returned.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}

bool SameLetter(char a, char b) {
  // AnsiUpper converts a single character when the pointer's upper part is zero. Going through
  // uint8_t keeps characters above 127 from being sign-extended into what looks like a real
  // pointer.
  return AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint8_t>(a)))) ==
         AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<uint8_t>(b))));
}

bool DoMnemonic(HWND dialog, char ch) {
  // MnemonicOf returns 0 for text without a mnemonic, so a zero character would match every such
  // control.
  if (ch == 0 || ch == ' ') return false;
  std::vector<HWND> list = DialogChildren(dialog);
  if (list.empty()) return false;
  // The search begins after the focused control and reaches that control last, so repeated presses
  // cycle through controls sharing a letter. With n = 5 and start = 2 the order is 3, 4, 0, 1, 2.
  // A start of -1, when the focus is elsewhere, begins at index 0.
  int start = IndexOf(list, DirectChild(dialog, GetFocus()));
  int n = static_cast<int>(list.size());
  for (int step = 1; step <= n; ++step) {
    HWND c = list[static_cast<size_t>((start + step + n) % n)];
    if (!Usable(c)) continue;
    LRESULT code = DlgCode(c, nullptr);
    // The DLGC_BUTTON test keeps a button's own style bits from being read as SS_NOPREFIX.
    if ((code & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX) && !(code & DLGC_BUTTON)) continue;
    if (!SameLetter(MnemonicOf(WindowTextOf(c)), ch)) continue;
    // Tested before DLGC_BUTTON, so a control that reports both codes passes the focus on and is
    // not clicked.
    if (code & DLGC_STATIC) {
      // A label (or a group box) hands the focus to the next control.
      int i = IndexOf(list, c);
      for (int k = 1; k < n; ++k) {
        HWND next = list[static_cast<size_t>((i + k) % n)];
        if (Usable(next) && !(DlgCode(next, nullptr) & DLGC_STATIC)) {
          DialogSetFocus(dialog, next);
          return true;
        }
      }
      return true;
    }
    if (code & DLGC_BUTTON) {
      // A push button is clicked without first being given the focus; other buttons, such as check
      // boxes, receive it before the click.
      if (!IsPushButton(code)) DialogSetFocus(dialog, c);
      SendMessage(c, BM_CLICK, 0, 0);
    } else {
      DialogSetFocus(dialog, c);
    }
    return true;
  }
  return false;
}

void Command(HWND dialog, int id, HWND control) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
              MAKELPARAM(HandleValue(control), BN_CLICKED));
}

bool EnterKey(HWND dialog, HWND focus, LRESULT code) {
  // A focused push button takes Enter ahead of the dialog's default button.
  if (focus && IsPushButton(code)) {
    Command(dialog, GetDlgCtrlID(focus), focus);
    return true;
  }
  int id = IDOK;
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // The low word holds an id only when the high word says so; otherwise IDOK stands.
  if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
  HWND button = GetDlgItem(dialog, id);
  // Only a disabled button blocks the command. When no control has this id the command is still
  // sent, with a null control, so a dialog without an OK button can react to Enter.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return true;
  }
  Command(dialog, id, button);
  return true;
}

bool EscapeKey(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return true;
  }
  Command(dialog, IDCANCEL, cancel);
  return true;
}

bool KeyDown(HWND dialog, MSG* msg) {
  HWND focus = DirectChild(dialog, msg->hwnd);
  // The window that receives the key is asked, which may be an edit field inside a combo box,
  // while navigation below starts from the dialog's direct child.
  LRESULT code = msg->hwnd != dialog ? DlgCode(msg->hwnd, msg) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND next = GetNextDlgTabItem(dialog, focus, shift);
      if (next) DialogSetFocus(dialog, CheckedRadioOfGroup(dialog, next));
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, focus, previous);
      // With nowhere to go, the arrow key is still used up.
      if (!next || next == focus) return true;
      DialogSetFocus(dialog, next);
      LRESULT nextCode = DlgCode(next, nullptr);
      // The check state is read after the focus has moved, so a radio button that is already
      // checked by then gets no extra click.
      if ((nextCode & DLGC_RADIOBUTTON) && !SendMessage(next, BM_GETCHECK, 0, 0))
        SendMessage(next, BM_CLICK, 0, 0);
      return true;
    }
    case VK_RETURN: return EnterKey(dialog, focus, code);
    case VK_ESCAPE: return EscapeKey(dialog);
    default: return false;
  }
}

}  // namespace

bool HandleDialogKey(HWND dialog, MSG* msg) {
  switch (msg->message) {
    case WM_KEYDOWN: return KeyDown(dialog, msg);
    case WM_CHAR: {
      LRESULT code = msg->hwnd != dialog ? DlgCode(msg->hwnd, msg) : 0;
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
      char ch = static_cast<char>(msg->wParam);
      // The WM_KEYDOWN branch deals with these keys, so their characters are swallowed here and do
      // not reach a control that has not asked for characters.
      if (ch == '\t' || ch == '\r' || ch == 27) return true;
      return DoMnemonic(dialog, ch);
    }
    // Alt with a letter skips the WM_GETDLGCODE question, so mnemonics work even while an edit
    // field has the focus.
    case WM_SYSCHAR: return DoMnemonic(dialog, static_cast<char>(msg->wParam));
    default: return false;
  }
}

void DialogSetFocus(HWND dialog, HWND control) {
  if (!control) return;
  // The selection runs from 0 to 0xFFFF, the largest end a 16-bit half can hold, which covers the
  // whole text.
  if (DlgCode(control, nullptr) & DLGC_HASSETSEL)
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
  SetFocus(control);
  UpdateDefaultButton(dialog, control);
}

void UpdateDefaultButton(HWND dialog, HWND focus) {
  DialogState* state = FindDialog(dialog);
  if (!state) return;
  HWND focusControl = focus ? DirectChild(dialog, focus) : nullptr;
  bool focusIsPush = focusControl && IsPushButton(DlgCode(focusControl, nullptr));
  // When neither a focused push button nor a default id exists, this is null and every push button
  // loses the default frame.
  HWND want =
      focusIsPush ? focusControl : (state->defId ? GetDlgItem(dialog, state->defId) : nullptr);
  for (HWND c : DialogChildren(dialog)) {
    LRESULT code = DlgCode(c, nullptr);
    if (!IsPushButton(code)) continue;
    bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
    if (isDefault != (c == want))
      SendMessage(c, BM_SETSTYLE, c == want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

void ControlGotFocus(HWND control) {
  // The dialog is the nearest ancestor the dialog manager knows (a combo
  // box's edit field reports through its combo box).
  for (HWND c = control; c && (StyleOf(c) & WS_CHILD); c = GetParent(c)) {
    HWND parent = GetParent(c);
    if (DialogState* state = FindDialog(parent)) {
      // Stores the dialog's direct child, even when the focus is really in a window nested inside
      // it.
      state->focus = c;
      UpdateDefaultButton(parent, c);
      return;
    }
  }
}

}  // namespace zt::dlg

using namespace zt::dlg;

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  // The message-filter hook comes before key handling; a message it claims is neither translated
  // nor dispatched.
  if (CallMsgFilter(msg, MSGF_DIALOGBOX)) return TRUE;
  if (HandleDialogKey(dialog, msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = DialogChildren(dialog);
  int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  int start = control ? IndexOf(list, control) : -1;
  // Chosen so that the first step lands on an end of the list. For n = 5, forward starts at 4 and
  // reaches 0, and backward starts at 0 and reaches (0 - 1 + 10) % 5 = 4.
  if (start < 0) start = previous ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    int i = previous ? (start - step + 2 * n) % n : (start + step) % n;
    HWND c = list[static_cast<size_t>(i)];
    if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> list = DialogChildren(dialog);
  int at = IndexOf(list, control);
  if (at < 0) return control;
  // A group runs from the nearest control at or before this one with WS_GROUP, or the start of the
  // list, up to but not including the next control with WS_GROUP.
  int first = at;
  while (first > 0 && !(StyleOf(list[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < static_cast<int>(list.size()) &&
         !(StyleOf(list[static_cast<size_t>(last)]) & WS_GROUP))
    ++last;
  int size = last - first;
  for (int step = 1; step < size; ++step) {
    // Adding twice the size keeps the dividend positive. In a group of 3, going back from the
    // first control gives (0 - 1 + 6) % 3 = 2, the last one.
    int offset = previous ? (at - first - step + 2 * size) % size : (at - first + step) % size;
    HWND c = list[static_cast<size_t>(first + offset)];
    if (Usable(c)) return c;
  }
  return control;
}
