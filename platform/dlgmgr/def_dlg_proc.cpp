// The default window procedure of dialogs: the dialog procedure first,
// then the dialog manager's own handling.
#include "controls/control_common.h"
#include "dlgmgr/dialog_state.h"

namespace zt::dlg {
namespace {

// Messages whose result is the dialog procedure's return value itself.
bool ReturnsValueDirectly(UINT message) {
  // For these messages the answer, such as a brush or an item index, is the return value;
  // DWL_MSGRESULT is not consulted.
  switch (message) {
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
  }
}

// Sends WM_CTLCOLOR to the dialog itself, so the dialog procedure can supply the background brush.
// A null answer falls back to the default colours.
void EraseBackground(HWND dialog, HDC dc) {
  HBRUSH brush =
      reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                                           MAKELPARAM(HandleValue(dialog), CTLCOLOR_DLG)));
  if (!brush) brush = ctl::DefaultControlColours(dialog, dc, CTLCOLOR_DLG);
  RECT r;
  GetClientRect(dialog, &r);
  FillRect(dc, &r, brush);
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = nullptr;
  // A nonzero low word means wParam is the window to focus; otherwise wParam chooses the
  // direction, nonzero for the previous control.
  if (LOWORD(lParam)) {
    target = reinterpret_cast<HWND>(wParam);
  } else {
    HWND focus = GetFocus();
    // Focus outside this dialog is no starting point, so the search begins without one.
    if (focus != dialog && !IsChild(dialog, focus)) focus = nullptr;
    target = GetNextDlgTabItem(dialog, focus, wParam != 0);
  }
  DialogSetFocus(dialog, target);
}

// The remembered control may since have been destroyed, moved to another parent or disabled; then
// the first tab stop takes its place.
void RestoreFocus(HWND dialog, DialogState& state) {
  HWND target = state.focus;
  if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target))
    target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target && target != GetFocus()) SetFocus(target);
}

// Closing acts like pressing Cancel: the command is posted, so it is handled after this message
// has returned. A disabled Cancel button blocks closing with a beep, while a dialog without one
// still gets the command.
void Close(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(HandleValue(cancel), BN_CLICKED));
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: EraseBackground(dialog, reinterpret_cast<HDC>(wParam)); return 1;
    case WM_CTLCOLOR:
      return reinterpret_cast<LRESULT>(ctl::DefaultControlColours(
          dialog, reinterpret_cast<HDC>(wParam), static_cast<int>(HIWORD(lParam))));
    case WM_SETFONT: {
      DialogState& state = DialogOf(dialog);
      // Deletes the old font only if the dialog owns it and the new handle differs; setting the
      // same font again keeps it alive and owned.
      if (state.ownsFont && state.font && state.font != reinterpret_cast<HFONT>(wParam)) {
        DeleteObject(state.font);
        state.ownsFont = false;
      }
      state.font = reinterpret_cast<HFONT>(wParam);
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(DialogOf(dialog).font);
    case DM_GETDEFID: {
      int id = DialogOf(dialog).defId;
      // Zero means no default button; otherwise the id is in the low word and DC_HASDEFID in the
      // high word.
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      DialogOf(dialog).defId = static_cast<int>(wParam);
      UpdateDefaultButton(dialog, GetFocus());
      return TRUE;
    case WM_NEXTDLGCTL: NextControl(dialog, wParam, lParam); return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, DialogOf(dialog)); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Saved on deactivation so that RestoreFocus can return to the same control.
        if (focus && IsChild(dialog, focus)) DialogOf(dialog).focus = focus;
      } else {
        RestoreFocus(dialog, DialogOf(dialog));
      }
      return 0;
    case WM_CLOSE: Close(dialog); return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(dialog, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    default: break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

}  // namespace
}  // namespace zt::dlg

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace zt::dlg;
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLong(dialog, DWL_DLGPROC));
  if (message == WM_NCDESTROY) {
    // The dialog procedure sees this last message while its dialog state still exists; its result
    // is ignored.
    if (proc) proc(dialog, message, wParam, lParam);
    ForgetDialog(dialog);
    return DefWindowProc(dialog, message, wParam, lParam);
  }
  if (proc) {
    // Cleared so that a procedure which sets no result returns 0, not a leftover. Messages handled
    // in between clear it too, so a dialog procedure should set its result just before returning.
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    // Even a zero result goes straight back to the sender, without default handling.
    if (message == WM_INITDIALOG) return handled;
    if (handled) {
      if (ReturnsValueDirectly(message)) return handled;
      // The dialog procedure may have destroyed the dialog, and then there is no window left to
      // read the result from.
      return IsWindow(dialog) ? GetWindowLong(dialog, DWL_MSGRESULT) : 0;
    }
    if (!IsWindow(dialog)) return 0;
  }
  return DefaultHandling(dialog, message, wParam, lParam);
}
