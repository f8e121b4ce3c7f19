// The installer's dialogs: every one is placed below the title pictures.
#pragma once

#include "winapi.h"
#include "winobj/dialog.h"

// Centres `dialog` in the screen below the title pictures' 92 pixels,
// keeping its size and Z-order.
void PlaceBelowTitles(HWND dialog);

// WELCOME: 1 Continue, 2 Exit; Tell me more! runs TELLMEMORE.
class WelcomeDialog : public winobj::Dialog {
 public:
  explicit WelcomeDialog(winobj::Window* owner) : Dialog(owner, "WELCOME") {}

 protected:
  void SetupWindow() override { PlaceBelowTitles(Handle()); }
  bool Respond(winobj::Message& m) override { return Table::Dispatch(*this, m); }

 private:
  void OnTellMeMore(winobj::Message& m);
  using Table =
      winobj::ResponseTable<WelcomeDialog, winobj::OnCommand<101, &WelcomeDialog::OnTellMeMore>>;
};

// TELLMEMORE: a page about the product, ended by OK.
class TellMeMoreDialog : public winobj::Dialog {
 public:
  explicit TellMeMoreDialog(winobj::Window* owner) : Dialog(owner, "TELLMEMORE") {}

 protected:
  void SetupWindow() override { PlaceBelowTitles(Handle()); }
};
