// The STATUS window of the file copy: a modeless dialog with the file
// being installed and a progress bar drawn between files, whose every
// command (Cancel, Enter, Esc) asks to stop at the next file.
#pragma once

#include <cstdint>

#include "winapi.h"
#include "winobj/dialog.h"

class StatusWindow : public winobj::Dialog {
 public:
  explicit StatusWindow(winobj::Window* owner) : Dialog(owner, "STATUS") {}

  // The bar, in pixels of the client area; set up at WM_INITDIALOG.
  int16_t barLeft = 0, barTop = 0, barWidth = 0, barRight = 0, barBottom = 0;

 protected:
  void SetupWindow() override;
  BOOL InitDialog() override;
  bool Respond(winobj::Message& m) override;
};

// The status window while CopyFiles runs, else null.
extern StatusWindow* statusWindow;

// The bar's filled width in pixels (at least 1) and the percentage shown.
struct ProgressFigures {
  int32_t fill;
  int32_t percent;
};
ProgressFigures ProgressFor(int32_t done, int32_t total, int32_t barWidth);

// Draws the bar for `done` of `total` files on the status window.
void DrawProgress(int32_t done, int32_t total);

// Dispatches the installer's waiting messages until there are none or the
// user asked to stop; returns whether the user did.
bool PumpStatusMessages();
