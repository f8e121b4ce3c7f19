// The installer's main window: a navy full-screen popup that shows the two
// title pictures one after the other, then asks for the installation.
#pragma once

#include <functional>

#include "install/messages.h"
#include "winapi.h"
#include "winobj/window.h"

class TitleWindow : public winobj::Window {
 public:
  // `startInstall` runs on WM_STARTINSTALL with this window.
  explicit TitleWindow(std::function<void(TitleWindow&)> startInstall);
  ~TitleWindow() override;

  static constexpr UINT kTimerId = 1;
  static constexpr UINT kNormalStepMs = 2000;
  static constexpr UINT kQuickStepMs = 100;  // with the right button held
  static constexpr COLORREF kNavy = RGB(0, 0, 128);
  static constexpr COLORREF kYellow = RGB(255, 255, 0);
  // The bottom edge of the pictures; dialogs are placed below it.
  static constexpr int kTitlesBottom = 92;

  int TitleStage() const { return titleStage_; }

 protected:
  LPCSTR ClassName() const override { return "Install"; }
  void GetClassAttributes(WNDCLASS& wc) const override;
  void SetupWindow() override;
  void Paint(HDC dc, const PAINTSTRUCT& ps) override;
  void WindowDestroyed() override;
  bool Respond(winobj::Message& m) override;

 private:
  void OnTimer(winobj::Message& m);
  void OnStartInstall(winobj::Message& m);
  // The Program Manager conversation's answers (pm_group.h).
  void OnDde(winobj::Message& m);
  using Table =
      winobj::ResponseTable<TitleWindow, winobj::OnMessage<WM_TIMER, &TitleWindow::OnTimer>,
                            winobj::OnMessage<WM_STARTINSTALL, &TitleWindow::OnStartInstall>,
                            winobj::OnMessage<WM_DDE_ACK, &TitleWindow::OnDde>,
                            winobj::OnMessage<WM_DDE_DATA, &TitleWindow::OnDde>,
                            winobj::OnMessage<WM_DDE_TERMINATE, &TitleWindow::OnDde>>;

  std::function<void(TitleWindow&)> startInstall_;
  HBITMAP titlePicture_;
  HBITMAP subtitlePicture_;
  HBRUSH background_;
  short titleStage_ = 0;
};
