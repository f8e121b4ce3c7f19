// Creating dialogs from templates, the modal loop and EndDialog.
#include <algorithm>
#include <string>

#include "controls/control_common.h"
#include "dlgmgr/dialog_state.h"
#include "dlgmgr/dialog_template.h"
#include "dlgmgr/host.h"
#include "winapi/kernel.h"

namespace zt::dlg {
namespace {

HFONT CreateTemplateFont(const rsrc::DialogTemplate& t) {
  if (!t.hasFont) return nullptr;
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
  // A negative height asks for the character height without internal leading. For 8 points at 96
  // dpi, MulDiv(8, 96, 72) rounds 10.67 to 11, so -11 is passed.
  return CreateFont(-MulDiv(t.pointSize, dpi, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    VARIABLE_PITCH | FF_SWISS, t.faceName.c_str());
}

// A horizontal unit is a quarter of baseX and a vertical unit an eighth of baseY: with baseX = 8,
// x = 10 becomes 20 pixels. Width and height are rounded on their own, so equal template sizes
// give equal pixel sizes wherever the control sits.
RECT DialogUnitsToPixels(const DialogState& state, int x, int y, int cx, int cy) {
  RECT r{MulDiv(x, state.baseX, 4), MulDiv(y, state.baseY, 8), 0, 0};
  r.right = r.left + MulDiv(cx, state.baseX, 4);
  r.bottom = r.top + MulDiv(cy, state.baseY, 8);
  return r;
}

// The window rectangle of the dialog: the template gives the client area,
// placed relative to the owner's client area (or the screen), kept on the
// screen where it fits.
RECT DialogWindowRect(const rsrc::DialogTemplate& t, const DialogState& state, HWND owner,
                      DWORD style, DWORD exStyle) {
  RECT client = DialogUnitsToPixels(state, t.x, t.y, t.cx, t.cy);
  POINT origin{0, 0};
  if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
  OffsetRect(&client, origin.x, origin.y);
  RECT r = client;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int dx = 0, dy = 0;
  // The right and bottom edges are corrected first, then left and top override them, so a dialog
  // larger than the screen keeps its top left corner visible. A 700-pixel width at left = 10 on a
  // 640-pixel screen first gets dx = -70, then dx = -10, and ends at 0.
  if (r.right > screenW) dx = screenW - r.right;
  if (r.bottom > screenH) dy = screenH - r.bottom;
  if (r.left + dx < 0) dx = -r.left;
  if (r.top + dy < 0) dy = -r.top;
  OffsetRect(&r, dx, dy);
  return r;
}

bool CreateItems(HWND dialog, HINSTANCE instance, const rsrc::DialogTemplate& t,
                 DialogState& state) {
  for (const rsrc::DialogItemTemplate& item : t.items) {
    RECT r = DialogUnitsToPixels(state, item.x, item.y, item.cx, item.cy);
    std::string text = item.text.text;
    // An ordinal is passed on as text, for example "#12".
    if (item.text.isOrdinal) text = std::string("#").append(std::to_string(item.text.ordinal));
    DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
    // A child window takes its id through the menu argument; the mask keeps just the low 16 bits.
    HWND control = CreateWindowEx(
        item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), text.c_str(), style, r.left,
        r.top, r.right - r.left, r.bottom - r.top, dialog,
        HandleFromValue<HMENU>(static_cast<int16_t>(item.id) & 0xFFFF), instance, nullptr);
    // Controls already made are left in place; the caller destroys the dialog and they go with it.
    if (!control) return false;
    // Must stay parallel to t.items, because the group box loop below uses one index for both.
    // DialogChildren also takes its tab order from this list.
    state.items.push_back(control);
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    // The first default push button in the template sets the id; later ones do not replace it.
    if ((code & DLGC_DEFPUSHBUTTON) && state.defId == 0) state.defId = item.id;
  }
  // A group box lies over the controls it frames: group boxes go to the
  // bottom so that the mouse finds those controls.
  for (size_t i = 0; i < t.items.size(); ++i)
    if (lstrcmpi(t.items[i].className.c_str(), "BUTTON") == 0 &&
        (t.items[i].style & 0x0F) == BS_GROUPBOX)
      SetWindowPos(state.items[i], HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

}  // namespace

// Climbs from a child window to the top-level window containing it, so that a modal dialog
// disables that whole window.
HWND ModalOwner(HWND owner) {
  while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  return owner;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const rsrc::DialogTemplate& t, HWND owner,
                              DLGPROC proc, LPARAM initParam, bool modal) {
  RegisterControlClasses();
  owner = ModalOwner(owner);
  HFONT font = CreateTemplateFont(t);
  int baseX = 0, baseY = 0;
  FontBaseUnits(font, &baseX, &baseY);
  // The window rectangle is needed before the window exists, so a temporary state carries the base
  // units into the calculation.
  DialogState prototype;
  prototype.baseX = baseX;
  prototype.baseY = baseY;

  // The dialog is created hidden and shown only after its controls exist and WM_INITDIALOG has
  // been answered.
  DWORD style = t.style & ~WS_VISIBLE;
  if (!(style & WS_CHILD)) style |= WS_POPUP;
  DWORD exStyle = t.exStyle;
  if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (t.style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
  RECT r = DialogWindowRect(t, prototype, owner, style, exStyle);
  const char* cls = t.className.empty() ? WC_DIALOG : t.className.c_str();
  HWND dialog =
      CreateWindowEx(exStyle, cls, t.caption.c_str(), style, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, owner, nullptr, instance, nullptr);
  if (!dialog) {
    // No state owns the font yet, so it must be deleted here. Once ownsFont is set, ForgetDialog
    // does that.
    if (font) DeleteObject(font);
    return nullptr;
  }
  // Messages sent during CreateWindowEx may already have made a state with default values, so the
  // fields are filled in whether it is new or found.
  DialogState& state = DialogOf(dialog);
  state.modal = modal;
  state.font = font;
  state.ownsFont = font != nullptr;
  state.baseX = baseX;
  state.baseY = baseY;
  state.threeD = ThreeDLookForNewDialogs();
  // Set before the font and the controls, so the dialog procedure is in place for the messages
  // they cause as well as for WM_INITDIALOG.
  SetWindowLong(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (font) SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!CreateItems(dialog, instance, t, state)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  // The procedure may have destroyed the dialog, and `state` could then refer to freed memory, so
  // this check must come before its next use.
  if (!IsWindow(dialog)) return nullptr;
  if (setFocus && first) DialogSetFocus(dialog, first);
  // If the procedure called EndDialog during WM_INITDIALOG, the dialog is not shown. A modal
  // dialog is shown even when its template lacks WS_VISIBLE.
  if (!state.ended && !IsWindowVisible(dialog) && ((t.style & WS_VISIBLE) || modal)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  // Asked to choose the focus, the dialog manager keeps it inside the
  // shown dialog (on the dialog itself when it has no tab stop, so that
  // Enter and Esc work). A procedure that answered FALSE placed the focus
  // itself, possibly in another window, and it stays there.
  HWND focus = GetFocus();
  if (setFocus && IsWindowVisible(dialog) && focus != dialog && !IsChild(dialog, focus))
    SetFocus(first ? first : dialog);
  UpdateDefaultButton(dialog, GetFocus());
  return dialog;
}

int RunModalDialog(HWND dialog, HWND owner, bool ownerWasEnabled) {
  // The dialog's state is looked up afresh after every call that can run
  // other code: a message sent by another program while this one waits
  // can destroy the dialog and free its state.
  DialogState* state = nullptr;
  bool quit = false;
  int quitCode = 0;
  while ((state = FindDialog(dialog)) && !state->ended) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Sent each time the queue runs empty, just before waiting, unless DS_NOIDLEMSG is set.
      if (owner && !(GetWindowLong(dialog, GWL_STYLE) & DS_NOIDLEMSG))
        SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
      // The owner's WM_ENTERIDLE handler may have ended the dialog; waiting without this check
      // could block with no message left to wake the loop.
      state = FindDialog(dialog);
      if (!state || state->ended) break;
      WaitMessage();
      continue;
    }
    // PeekMessage has removed the quit message, so it is remembered and posted again after
    // clean-up for the loop outside this one.
    if (msg.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (!CallMsgFilter(&msg, MSGF_DIALOGBOX)) {
      bool ours = msg.hwnd == dialog || IsChild(dialog, msg.hwnd);
      // Messages for windows outside the dialog are dispatched too, so the thread's other windows
      // keep working.
      if (!ours || !HandleDialogKey(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
  state = FindDialog(dialog);
  // A dialog destroyed without EndDialog has no state left and yields -1. After WM_QUIT the result
  // is 0 unless EndDialog had set one.
  int result = state ? state->result : -1;
  // The owner is enabled before the dialog is destroyed, because a disabled window cannot take
  // over the activation and another window would come to the front.
  if (owner && ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) {
    if (owner && GetActiveWindow() == dialog) SetActiveWindow(owner);
    DestroyWindow(dialog);
  }
  if (quit) PostQuitMessage(quitCode);
  return result;
}

}  // namespace zt::dlg

using namespace zt::dlg;

namespace {

int RunModal(HINSTANCE instance, const std::optional<zt::rsrc::DialogTemplate>& t, HWND owner,
             DLGPROC proc, LPARAM initParam) {
  if (!t) return -1;
  owner = ModalOwner(owner);
  // An owner that was already disabled, for instance by an outer modal dialog, must stay disabled
  // afterwards, so its earlier state is recorded.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  HWND dialog = CreateDialogFromTemplate(instance, *t, owner, proc, initParam, true);
  if (!dialog) {
    // The template's controls could not be made, or the dialog procedure
    // destroyed the dialog while it was set up.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    return -1;
  }
  return RunModalDialog(dialog, owner, ownerWasEnabled);
}

}  // namespace

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return RunModal(instance, TemplateFromResource(instance, name), owner, proc, param);
}

int DialogBoxIndirect(HINSTANCE instance, const void* t, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(instance, t, owner, proc, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, const void* t, HWND owner, DLGPROC proc,
                           LPARAM param) {
  return RunModal(instance, TemplateFromMemory(t), owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  auto t = TemplateFromResource(instance, name);
  // The final false makes the dialog modeless: the owner stays enabled, no loop runs here, and the
  // caller's message loop has to serve the dialog.
  return t ? CreateDialogFromTemplate(instance, *t, owner, proc, param, false) : nullptr;
}

HWND CreateDialogIndirect(HINSTANCE instance, const void* t, HWND owner, DLGPROC proc) {
  return CreateDialogIndirectParam(instance, t, owner, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* bytes, HWND owner, DLGPROC proc,
                               LPARAM param) {
  auto t = TemplateFromMemory(bytes);
  return t ? CreateDialogFromTemplate(instance, *t, owner, proc, param, false) : nullptr;
}

void EndDialog(HWND dialog, int result) {
  DialogState* state = FindDialog(dialog);
  if (!state) return;
  // Only marks the dialog as ended, so it can be called from inside the dialog procedure.
  // RunModalDialog sees the mark when control returns to its loop, and destroys the window there.
  state->ended = true;
  state->result = result;
  // A modeless dialog has no loop to destroy it, so it is only hidden, and its window and state
  // live on.
  if (!state->modal) ShowWindow(dialog, SW_HIDE);
}
