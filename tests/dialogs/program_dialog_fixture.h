// The clock program started on the headless backend, for its dialogs:
// actions run later from inside modal loops, and windows found on screen.
#pragma once

#include <functional>
#include <string>

#include "../ruler/scheduler/reminder_fixture.h"

class ProgramDialogTest : public ReminderTest {
 public:
  static std::string Caption(HWND window);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `action` once, `ms` from now, from whatever loop is running.
  static void Later(UINT ms, std::function<void()> action);
  // The visible dialog window of the program with this caption, or null.
  static HWND FindDialog(const std::string& caption);
  static RECT ScreenRect(HWND window);
  static bool Visible(HWND dialog, int id);
  // Presses and releases the left button over the centre of a window.
  void ClickCentre(HWND window);
  POINT Centre(HWND window) const;
  // Moves the ruler window to a screen rectangle.
  static void MoveRuler(int x, int y, int w, int h);
};
