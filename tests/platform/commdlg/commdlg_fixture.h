// Driving a common dialog from a test: the steps run one by one on a timer
// while the dialog's modal loop waits, each with the active window (the
// dialog, or a message box it opened); a step may open a message box, which
// the next step then answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace zt::test {

using Step = std::function<void(HWND active)>;

class CommonDialogTest : public DialogTest {
 protected:
  void TearDown() override;
  // Queues the steps; the first runs once the next dialog is up.
  void Drive(std::vector<Step> steps);

  // Helpers for steps.
  static void Notify(HWND dialog, int id, int code);
  static void PressButton(HWND dialog, int id) { Notify(dialog, id, BN_CLICKED); }
  // A click of the dialog itself at the centre of a rectangle in dialog units.
  static void ClickUnits(HWND dialog, RECT units);
  static std::string Text(HWND window);
  // The text of a message box (its static without an icon).
  static std::string BoxText(HWND box);
  // Chooses list or combo entry `text` in control `id` as the user would.
  static void ChooseEntry(HWND dialog, int id, const char* text, bool combo);
};

}  // namespace zt::test
