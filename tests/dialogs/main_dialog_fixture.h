// The main dialog on the program started headless, run on a chosen day
// with steps from inside its modal loop, and the calendar's cells read
// back from the pixels of control 1160.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/daynumber.h"
#include "dialogs/calendar.h"
#include "dialogs/main_dialog.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/entry/wiring.h"
#include "ruler/state.h"

class MainDialogTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    StartWith("");
    ResetCalendar();
    WireMainDialog();
  }
  void TearDown() override {
    ProgramDialogTest::TearDown();
    ResetCalendar();
  }

  // Something done from inside the dialog's loop, `ms` after the step
  // before.
  struct Step {
    template <class F>
    Step(F f, UINT after = 30) : run(std::move(f)), ms(after) {}
    std::function<void()> run;
    UINT ms;
  };
  // Today becomes year-month-day (10:30) and the dialog runs modally as
  // the ruler opens it, with the steps run one after the other from
  // inside its loop (input given in one step is handled before the
  // next); then it is closed unless a step ended it. Its result.
  int RunOn(int year, int month, int day, std::vector<Step> steps) {
    SetToday(year, month, day);
    RunSteps(std::move(steps));
    return MainDialog(rulerWindow);
  }
  // The steps, for a dialog opened otherwise.
  void RunSteps(std::vector<Step> steps) {
    Chain(std::make_shared<std::vector<Step>>(std::move(steps)), 0);
  }
  void Chain(std::shared_ptr<std::vector<Step>> steps, size_t i) {
    Later(i < steps->size() ? (*steps)[i].ms : 30, [this, steps, i] {
      if (i == 0) TakeDialog();
      if (i < steps->size()) {
        (*steps)[i].run();
        Chain(steps, i + 1);
      } else if (mainDialogWindow) {
        PostMessage(mainDialogWindow, WM_COMMAND, IDCANCEL, 0);
      }
    });
  }
  void TakeDialog() {
    dialog = mainDialogWindow;
    ASSERT_NE(dialog, nullptr);
    calendarControl = GetDlgItem(dialog, IDC_MAIN_CALENDAR);
    RECT sun;
    GetWindowRect(GetDlgItem(dialog, IDC_MAIN_SUN_LABEL), &sun);
    cellW = sun.right - sun.left + 2;
    cellH = 2 * (sun.bottom - sun.top) - 1;
  }
  static void SetToday(int year, int month, int day) {
    const WORD n = DayNumberFromDate(year, month, day);
    zt::SetVirtualWallClock({year, month, day, 10, 30, 0, DayOfWeek(n)});
  }

  // Top-left corner of the cell in column col, row row, in the control's
  // client coordinates.
  POINT CellCorner(int col, int row) const {
    return {(cellW + 1) * col + 1, (cellH + 1) * row + 1};
  }
  uint32_t ControlPixel(int x, int y) const {
    HDC dc = GetDC(calendarControl);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(calendarControl, dc);
    return ScreenColour(c);
  }
  static uint32_t BrushColour(HBRUSH brush) {
    LOGBRUSH b{};
    GetObject(brush, sizeof b, &b);
    return ScreenColour(b.lbColor);
  }
  // A cell is drawn where its black outline is.
  bool CellDrawn(int col, int row) const {
    const POINT p = CellCorner(col, row);
    return ControlPixel(p.x, p.y) == 0;
  }
  // Pixels of the colour inside a cell.
  int CellPixels(int col, int row, uint32_t colour) const {
    const POINT p = CellCorner(col, row);
    HDC dc = GetDC(calendarControl);
    int n = 0;
    for (int y = p.y; y < p.y + cellH; ++y)
      for (int x = p.x; x < p.x + cellW; ++x) n += ScreenColour(GetPixel(dc, x, y)) == colour;
    ReleaseDC(calendarControl, dc);
    return n;
  }
  // The screen point at the centre of a cell.
  POINT CellCentre(int col, int row) const {
    POINT p = CellCorner(col, row);
    p.x += cellW / 2;
    p.y += cellH / 2;
    ClientToScreen(calendarControl, &p);
    return p;
  }
  void ClickCell(int col, int row) {
    const POINT p = CellCentre(col, row);
    Screen().Click(p.x, p.y);
  }
  std::string MonthCaption() const { return Caption(GetDlgItem(dialog, IDC_MAIN_MONTH_CAPTION)); }
  void Press(int id) { ClickCentre(GetDlgItem(dialog, id)); }
  void Key(UINT vk) { Screen().Type(vk); }

  HWND dialog = nullptr;
  HWND calendarControl = nullptr;
  int cellW = 0, cellH = 0;
};
