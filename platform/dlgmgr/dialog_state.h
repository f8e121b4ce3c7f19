// What the dialog manager keeps for each dialog window.
#pragma once

#include <string>
#include <vector>

#include "winapi/dialogs.h"

namespace zt::dlg {

struct DialogState {
  bool modal = false;
  bool ended = false;
  int result = 0;
  HFONT font = nullptr;  // the template font, null for the system font
  bool ownsFont = false;
  int baseX = 0;  // dialog base units of the font, pixels
  int baseY = 0;
  int defId = 0;         // the default push button, 0 for none
  HWND focus = nullptr;  // the control that last had the focus
  bool threeD = false;
  std::vector<HWND> items;  // controls in template order
};

// The state of a dialog window, made on first use for a window whose
// class calls DefDlgProc without having been made by CreateDialog.
DialogState* FindDialog(HWND dialog);
DialogState& DialogOf(HWND dialog);
void ForgetDialog(HWND dialog);

// The dialog's controls in tab order (template order, then any others).
std::vector<HWND> DialogChildren(HWND dialog);
// Gives the focus to a control the way the keyboard does: an edit field
// gets its whole text selected.
void DialogSetFocus(HWND dialog, HWND control);
// Makes `focus` (if a push button) or else the default button the one
// drawn with the thick default frame.
void UpdateDefaultButton(HWND dialog, HWND focus);
// The dialog keys of a message for the dialog or its controls, without
// the message-filter hook. TRUE when the key was used up.
bool HandleDialogKey(HWND dialog, MSG* msg);

// Called by every control on WM_SETFOCUS: the dialog remembers it and the
// default push button follows the focus.
void ControlGotFocus(HWND control);
// Whether the dialog (or the control's dialog) has the 3-D look.
bool HasThreeDLook(HWND windowOrControl);

// Process-wide 3-D look (the 3-D controls library switches it).
void SetThreeDLookForNewDialogs(bool on);
bool ThreeDLookForNewDialogs();
// The system colours changed: drop cached brushes and repaint dialogs.
void RefreshLookColours();

// Base units of a font: average character width and height.
void FontBaseUnits(HFONT font, int* baseX, int* baseY);

}  // namespace zt::dlg
