/*
 * Runs the modal About box: setup joins the version line and stores the logo rectangle that later
 * background erases paint from, and command 1 or 2 ends the dialog with that id as its result.
 */
#include "dialogs/about_dialog.h"

#include "dialogs/shared.h"
#include "resources/resource_ids.h"
#include "ruler/state.h"

namespace {

constexpr char kTemplate[] = "AboutDialog";
constexpr char kVersionLabel[] = "Version ";
constexpr char kVersion[] = "V1.0 ";

// Where the logo goes; one About dialog is open at a time.
RECT logoRect;

BOOL InitAbout(HWND dialog) {
  PlaceDialog(dialog);
  logoRect = LogoRect(dialog);
  char line[32];
  // The joined text takes 8 + 5 characters and a terminator, 14 of the 32 bytes; a longer version
  // string has to stay within that room.
  lstrcpy(line, kVersionLabel);
  lstrcat(line, kVersion);
  SetDlgItemText(dialog, IDC_ABOUT_VERSION, line);
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return InitAbout(dialog);
    case WM_ERASEBKGND:
      PaintLogoBackground(HandleFromValue<HDC>(wParam), dialog, &logoRect);
      return TRUE;
    case WM_COMMAND:
      if (wParam != 1 && wParam != 2) return FALSE;
      EndDialog(dialog, static_cast<int>(wParam));
      return TRUE;
    default: return FALSE;
  }
}

int AboutDialog(HWND owner) {
  return DialogBox(programInstance, kTemplate, owner, AboutDialogProc);
}
