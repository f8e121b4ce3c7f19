// The title window: its show on timer 1 and its painting.
#include "install/title_window.h"

#include <utility>

#include "install/pm_group.h"

TitleWindow::TitleWindow(std::function<void(TitleWindow&)> startInstall)
    : Window(nullptr, "Install"),
      startInstall_(std::move(startInstall)),
      titlePicture_(LoadBitmap(nullptr, "TITLE1")),
      subtitlePicture_(LoadBitmap(nullptr, "TITLE2")),
      background_(CreateSolidBrush(kNavy)) {
  // The window starts with no size; the maximize command posted by SetupWindow makes it fill the
  // screen.
  style = WS_POPUP | WS_VISIBLE;
  x = 0;
  y = 0;
  width = 0;
  height = 0;
}

TitleWindow::~TitleWindow() {
  // The window goes before the brush, since its class paints the background with that brush.
  Destroy();
  if (background_) DeleteObject(background_);
}

void TitleWindow::GetClassAttributes(WNDCLASS& wc) const {
  Window::GetClassAttributes(wc);
  wc.hbrBackground = background_;
}

void TitleWindow::SetupWindow() {
  PostMessage(Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  const UINT interval = GetAsyncKeyState(VK_RBUTTON) ? kQuickStepMs : kNormalStepMs;
  if (!SetTimer(Handle(), kTimerId, interval, nullptr)) {
    // Without a timer the show is skipped: stage 3 makes Paint draw both pictures, and the
    // installation starts at once.
    titleStage_ = 3;
    PostMessage(Handle(), WM_STARTINSTALL, 0, 0);
  }
}

void TitleWindow::OnTimer(winobj::Message&) {
  // Tick 1 shows the title, tick 2 adds the subtitle, and tick 3 stops the timer and starts the
  // installation, about 6 seconds in at the normal pace.
  ++titleStage_;
  if (titleStage_ > 2) {
    KillTimer(Handle(), kTimerId);
    PostMessage(Handle(), WM_STARTINSTALL, 0, 0);
    return;
  }
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TitleWindow::OnStartInstall(winobj::Message&) {
  if (startInstall_) startInstall_(*this);
}

void TitleWindow::OnDde(winobj::Message& m) {
  HandleProgManDde(Handle(), m.number, m.wParam, m.lParam);
}

void TitleWindow::Paint(HDC dc, const PAINTSTRUCT&) {
  if (titleStage_ <= 0) return;
  SetTextColor(dc, kNavy);
  SetBkColor(dc, kYellow);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, titlePicture_);
  BitBlt(dc, 20, 20, 235, 52, memory, 0, 0, MERGECOPY);
  if (titleStage_ > 1) {
    SelectObject(memory, subtitlePicture_);
    // The top, 72, is the first picture's 20 plus its height of 52; the bottom edge is
    // kTitlesBottom.
    BitBlt(dc, 25, 72, 342, 20, memory, 0, 0, MERGECOPY);
  }
  // Takes our bitmap out of the memory context, so that WindowDestroyed can delete it later.
  SelectObject(memory, previous);
  DeleteDC(memory);
}

void TitleWindow::WindowDestroyed() {
  if (titlePicture_) DeleteObject(titlePicture_);
  if (subtitlePicture_) DeleteObject(subtitlePicture_);
  titlePicture_ = nullptr;
  subtitlePicture_ = nullptr;
}

bool TitleWindow::Respond(winobj::Message& m) {
  return Table::Dispatch(*this, m);
}
