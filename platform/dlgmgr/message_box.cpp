// MessageBox: a dialog built on the spot around the text, an icon and a
// row of buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "dlgmgr/dialog_state.h"
#include "dlgmgr/dialog_template.h"
#include "dlgmgr/host.h"
#include "winapi/kernel.h"

namespace zt::dlg {
namespace {

// The class of the icon the box draws itself.
constexpr char kMessageIconClass[] = "ZtMessageIcon";

struct ButtonSpec {
  int id;
  const char* text;
};

// Lives on MessageBox's stack while the dialog keeps a pointer to it; that holds good because the
// modal loop destroys the dialog before MessageBox returns.
struct Box {
  std::string text;
  UINT type = MB_OK;
  std::vector<ButtonSpec> buttons;
};

// The order here is both the left-to-right order on screen and the order the default-button index
// counts in. Unlisted types get a lone OK, so Build can rely on at least one entry.
std::vector<ButtonSpec> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

bool HasButton(const Box& box, int id) {
  return std::any_of(box.buttons.begin(), box.buttons.end(),
                     [id](const ButtonSpec& b) { return b.id == id; });
}

// Appends each control it manages to create to the dialog's item list, so creation order becomes
// item order. The id -1, used for icon and text, is passed on as 0xFFFF.
HWND Child(HWND dialog, LPCSTR cls, LPCSTR text, DWORD style, const RECT& r, int id) {
  HWND c = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, dialog, HandleFromValue<HMENU>(static_cast<WORD>(id)),
                        GetWindowInstance(dialog), nullptr);
  if (c) {
    // A null font selects the system font, the one Build measures the text with; another font here
    // could wrap the text differently and cut it off.
    SendMessage(c, WM_SETFONT, 0, FALSE);
    DialogOf(dialog).items.push_back(c);
  }
  return c;
}

// Lays the box out around its text and makes its controls.
void Build(HWND dialog, const Box& box) {
  DialogState& state = DialogOf(dialog);
  int bx = state.baseX, by = state.baseY;
  int margin = MulDiv(8, bx, 4);
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // The wrap width is 5/8 of the screen, kept between 16 and 48 base widths: with bx 8 and a
  // 640-pixel screen, 400 is cut to 384.
  int wrapWidth = std::min(bx * 48, std::max(bx * 16, screenW * 5 / 8));

  HDC dc = GetDC(dialog);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  RECT textRect{0, 0, wrapWidth, 0};
  // Empty text is measured as one space so that the box keeps the height of a line.
  DrawText(dc, box.text.empty() ? " " : box.text.c_str(), -1, &textRect,
           DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, oldFont);
  ReleaseDC(dialog, dc);
  int textW = textRect.right - textRect.left, textH = textRect.bottom - textRect.top;

  bool hasIcon = (box.type & MB_ICONMASK) != 0;
  int iconW = hasIcon ? GetSystemMetrics(SM_CXICON) : 0;
  int iconH = hasIcon ? GetSystemMetrics(SM_CYICON) : 0;
  // Dialog units become pixels: a base unit of 8 by 16 gives 80 by 28 buttons with gaps of 12, so
  // three buttons take 264.
  int buttonW = MulDiv(40, bx, 4), buttonH = MulDiv(14, by, 8), gap = MulDiv(6, bx, 4);
  int rowW = static_cast<int>(box.buttons.size()) * buttonW +
             (static_cast<int>(box.buttons.size()) - 1) * gap;
  int contentW = (hasIcon ? iconW + margin : 0) + textW;
  int clientW = std::max(contentW, rowW) + 2 * margin;
  int bodyH = std::max(textH, iconH);
  int clientH = margin + bodyH + margin + buttonH + margin;

  // Centres icon and text as one block when the button row is wider: content 100, row 264 and
  // margin 16 give 98. Wider content starts at the margin.
  int left = margin + (clientW - 2 * margin - contentW) / 2;
  if (hasIcon) {
    HWND icon = Child(dialog, kMessageIconClass, "", 0,
                      RECT{left, margin, left + iconW, margin + iconH}, -1);
    if (icon) SetWindowLong(icon, 0, static_cast<LONG_PTR>(box.type & MB_ICONMASK));
    left += iconW + margin;
  }
  int textTop = margin + (bodyH - textH) / 2;
  Child(dialog, "STATIC", box.text.c_str(), SS_LEFT | SS_NOPREFIX,
        RECT{left, textTop, left + textW, textTop + textH}, -1);

  // MB_DEFBUTTON2 (0x100) becomes index 1. An index past the last button falls back to the first,
  // which also keeps the lookup of defId in range.
  int defaultIndex = static_cast<int>((box.type & MB_DEFMASK) >> 8);
  if (defaultIndex >= static_cast<int>(box.buttons.size())) defaultIndex = 0;
  int x = (clientW - rowW) / 2, y = margin + bodyH + margin;
  HWND focus = nullptr;
  for (size_t i = 0; i < box.buttons.size(); ++i) {
    bool isDefault = static_cast<int>(i) == defaultIndex;
    // Only the first button starts a group, so the arrow keys move within the whole row.
    HWND b =
        Child(dialog, "BUTTON", box.buttons[i].text,
              WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
              RECT{x, y, x + buttonW, y + buttonH}, box.buttons[i].id);
    if (isDefault) focus = b;
    x += buttonW + gap;
  }
  state.defId = box.buttons[static_cast<size_t>(defaultIndex)].id;
  state.focus = focus;

  // The window gets its outer size and centred position last, once the client size is known;
  // clamping at 0 keeps the caption of an oversized box on screen.
  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE)));
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SetWindowPos(dialog, nullptr, std::max(0, (screenW - w) / 2), std::max(0, (screenH - h) / 2), w,
               h, SWP_NOZORDER | SWP_NOACTIVATE);
  if (focus) SetFocus(focus);
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* box = reinterpret_cast<Box*>(lParam);
      SetWindowLong(dialog, DWL_USER, lParam);
      Build(dialog, *box);
      // FALSE tells the dialog manager to leave the focus where Build put it.
      return FALSE;
    }
    case WM_COMMAND: {
      auto* box = reinterpret_cast<Box*>(GetWindowLong(dialog, DWL_USER));
      int id = static_cast<int>(wParam);
      if (!box) return FALSE;
      if (id == IDCANCEL && !HasButton(*box, IDCANCEL)) {
        // Esc closes a lone OK box as OK; other boxes need an answer.
        if ((box->type & MB_TYPEMASK) == MB_OK) EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (HasButton(*box, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default: return FALSE;
  }
}

// Leaves out windows that are already disabled, so that MessageBox does not enable them
// afterwards.
BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lParam) {
  auto* list = reinterpret_cast<std::vector<HWND>*>(lParam);
  if (GetWindowTask(hwnd) == GetCurrentTask() && IsWindowEnabled(hwnd)) list->push_back(hwnd);
  return TRUE;
}

// Mouse hits fall through to the dialog, and erasing is skipped since WM_PAINT fills the whole
// client area itself.
LRESULT CALLBACK MessageIconProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, ctl::ControlColours(hwnd, dc, CTLCOLOR_STATIC));
  UINT type = static_cast<UINT>(GetWindowLong(hwnd, 0));
  COLORREF fill = RGB(0, 0, 255), ink = RGB(255, 255, 255);
  const char* mark = "i";
  if (type == MB_ICONHAND) {
    fill = RGB(255, 0, 0);
    mark = "X";
  } else if (type == MB_ICONQUESTION) {
    mark = "?";
  } else if (type == MB_ICONEXCLAMATION) {
    fill = RGB(255, 255, 0);
    ink = RGB(0, 0, 0);
    mark = "!";
  }
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  if (type == MB_ICONEXCLAMATION) {
    POINT triangle[3] = {{r.right / 2, 1}, {r.right - 1, r.bottom - 2}, {1, r.bottom - 2}};
    Polygon(dc, triangle, 3);
  } else {
    Ellipse(dc, 1, 1, r.right - 1, r.bottom - 1);
  }
  // The brush must be deselected before it is deleted; the font below follows the same rule.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  HFONT font =
      CreateFont(r.bottom * 5 / 8, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  RECT text = r;
  if (type == MB_ICONEXCLAMATION) text.top += r.bottom / 6;
  DrawText(dc, mark, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
  return 0;
}

// The dialog class, the controls and the message box's icon.
void RegisterMessageBoxClasses() {
  RegisterControlClasses();
  ctl::RegisterControlClass(kMessageIconClass, MessageIconProc, 0, LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace
}  // namespace zt::dlg

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace zt::dlg;
  RegisterMessageBoxClasses();
  Box box;
  box.text = text ? text : "";
  box.type = type;
  box.buttons = ButtonsOf(type);
  zt::rsrc::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  if (type & MB_SYSTEMMODAL) t.style |= DS_SYSMODAL;
  t.caption = caption ? caption : "Error";

  owner = ModalOwner(owner);
  // Windows are collected and disabled before the dialog exists, so the dialog itself stays
  // enabled. A system-modal box disables the current task's windows that EnumWindows finds, other
  // boxes only the owner.
  std::vector<HWND> disabled;
  if (type & MB_SYSTEMMODAL) EnumWindows(CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
  else if (owner && IsWindowEnabled(owner)) disabled.push_back(owner);
  for (HWND w : disabled) EnableWindow(w, FALSE);
  HWND dialog = CreateDialogFromTemplate(nullptr, t, owner, MessageBoxProc,
                                         reinterpret_cast<LPARAM>(&box), true);
  int result = 0;
  // No owner is passed because the loop below re-enables the windows.
  if (dialog) result = RunModalDialog(dialog, nullptr, false);
  // Windows may be destroyed while the modal loop runs, hence the check.
  for (HWND w : disabled)
    if (IsWindow(w)) EnableWindow(w, TRUE);
  if (owner && IsWindow(owner) && !(type & MB_SYSTEMMODAL)) SetActiveWindow(owner);
  // Failure is 0, whether the dialog was not created or the loop returned a negative result.
  return result < 0 ? 0 : result;
}
