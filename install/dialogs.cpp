/*
 * Positions the installer's dialogs under the title pictures and opens the product page from the
 * welcome dialog.
 */
#include "install/dialogs.h"

#include "install/title_window.h"

void PlaceBelowTitles(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HDC dc = GetDC(dialog);
  const int screenW = GetDeviceCaps(dc, HORZRES);
  const int screenH = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(dialog, dc);
  // On a 640 x 480 screen a dialog 200 high gets y = (480 + 92 - 200) / 2 = 186, leaving 94 pixels
  // above and below.
  SetWindowPos(dialog, nullptr, (screenW - w) / 2, (screenH + TitleWindow::kTitlesBottom - h) / 2,
               0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void WelcomeDialog::OnTellMeMore(winobj::Message&) {
  TellMeMoreDialog more(this);
  more.Execute();
}
