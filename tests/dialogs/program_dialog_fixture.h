// The clock program started on the headless backend, for its dialogs:
// actions run later from inside modal loops, and windows found on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../ruler/scheduler/reminder_fixture.h"

// A request the help engine was handed.
struct WinHelpCall {
  HWND owner;
  std::string file;
  UINT command;
  DWORD data;
  bool operator==(const WinHelpCall&) const = default;
};

class ProgramDialogTest : public ReminderTest {
 public:
  static std::string Caption(HWND window);
  // What the stand-in help engine was handed, and its answer.
  static std::vector<WinHelpCall> winHelpCalls;
  static BOOL winHelpAnswer;

 protected:
  void SetUp() override;
  void TearDown() override;

  // ShowHelp wired as the program does, over the stand-in help engine.
  static void UseRealHelp();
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
  // The top-left corner of a control in its dialog's client coordinates.
  static POINT ClientCorner(HWND dialog, int id);
  // The screen as composed now, 0xRRGGBB, and one of its pixels given in
  // a window's client coordinates.
  static std::vector<uint32_t> ScreenNow();
  static uint32_t ClientPixel(const std::vector<uint32_t>& screen, HWND window, int x, int y);
  // How many pixels of the w x h area at `at` (client coordinates of
  // `window`) differ from the top-left of `bitmap`.
  static int DifferingFromBitmap(const std::vector<uint32_t>& screen, HWND window, POINT at,
                                 HBITMAP bitmap, int w, int h);
  // How many pixels of the client rectangle `area` have the colour.
  static int CountColour(const std::vector<uint32_t>& screen, HWND window, const RECT& area,
                         uint32_t rrggbb);
};
