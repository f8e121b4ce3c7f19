/*
 * Keeps a process-wide map from dialog windows to their DialogState records and measures the font
 * units that dialogs are laid out in. DialogOf makes a record on demand, FindDialog looks one up
 * and drops it if the window is gone, and ForgetDialog releases it with any font it owns. A
 * returned pointer lasts only until its record is erased, so look it up again after running code
 * that could destroy the dialog.
 */
#include <algorithm>
#include <map>
#include <memory>

#include "controls/control_common.h"
#include "dlgmgr/dialog_state.h"
#include "winapi/kernel.h"

namespace zt::dlg {
namespace {

std::map<HWND, std::unique_ptr<DialogState>>& Dialogs() {
  static std::map<HWND, std::unique_ptr<DialogState>> dialogs;
  return dialogs;
}

bool threeDForNew = false;

}  // namespace

DialogState* FindDialog(HWND dialog) {
  auto it = Dialogs().find(dialog);
  if (it == Dialogs().end()) return nullptr;
  if (!IsWindow(dialog)) {
    // A window manager reset left the entry behind.
    Dialogs().erase(it);
    return nullptr;
  }
  return it->second.get();
}

DialogState& DialogOf(HWND dialog) {
  if (DialogState* found = FindDialog(dialog)) return *found;
  auto state = std::make_unique<DialogState>();
  FontBaseUnits(nullptr, &state->baseX, &state->baseY);
  // Taken before the move; it stays valid because the map receives the pointer while the record
  // itself stays where it is on the heap.
  DialogState& ref = *state;
  Dialogs()[dialog] = std::move(state);
  return ref;
}

void ForgetDialog(HWND dialog) {
  auto it = Dialogs().find(dialog);
  if (it == Dialogs().end()) return;
  if (it->second->ownsFont && it->second->font) DeleteObject(it->second->font);
  Dialogs().erase(it);
}

std::vector<HWND> DialogChildren(HWND dialog) {
  std::vector<HWND> out;
  if (DialogState* state = FindDialog(dialog)) {
    // Controls destroyed or moved to another parent are passed over here, but their entries stay
    // in `items`.
    for (HWND item : state->items)
      if (IsWindow(item) && GetParent(item) == dialog) out.push_back(item);
  }
  // Children made later by the program come after the template's, in
  // the order they were made (new children go to the bottom of the
  // z-order, so it runs from the oldest).
  std::vector<HWND> others;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (std::find(out.begin(), out.end(), c) == out.end()) others.push_back(c);
  out.insert(out.end(), others.begin(), others.end());
  return out;
}

void SetThreeDLookForNewDialogs(bool on) {
  threeDForNew = on;
}
void RefreshLookColours() {
  ctl::ForgetSysBrushes();
}
bool ThreeDLookForNewDialogs() {
  return threeDForNew;
}

bool HasThreeDLook(HWND hwnd) {
  for (HWND w = hwnd; w; w = GetParent(w)) {
    if (DialogState* state = FindDialog(w)) return state->threeD;
    // Stops at the first window that is not a child, so a dialog's look is not inherited through
    // its owner.
    if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return false;
}

void FontBaseUnits(HFONT font, int* baseX, int* baseY) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size{};
  // Dividing the width of 52 letters by 26 gives twice the average, and adding 1 before halving
  // rounds it: 390 pixels give 15, then (15 + 1) / 2 = 8.
  GetTextExtentPoint(dc, kAlphabet, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  *baseX = size.cx > 0 ? (size.cx / 26 + 1) / 2 : (tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8);
  *baseY = tm.tmHeight > 0 ? tm.tmHeight : 16;
}

}  // namespace zt::dlg

void MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return;
  int baseX = 0, baseY = 0;
  if (zt::dlg::DialogState* state = zt::dlg::FindDialog(dialog)) {
    baseX = state->baseX;
    baseY = state->baseY;
  } else {
    zt::dlg::FontBaseUnits(nullptr, &baseX, &baseY);
  }
  rect->left = MulDiv(rect->left, baseX, 4);
  rect->right = MulDiv(rect->right, baseX, 4);
  rect->top = MulDiv(rect->top, baseY, 8);
  rect->bottom = MulDiv(rect->bottom, baseY, 8);
}

DWORD GetDialogBaseUnits(void) {
  int x = 0, y = 0;
  zt::dlg::FontBaseUnits(nullptr, &x, &y);
  // The horizontal unit goes in the low word, the vertical one in the high word.
  return static_cast<DWORD>(MAKELONG(x, y));
}
