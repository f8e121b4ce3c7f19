// Arrow buttons: the step at the press, the repeat timing, a double-click
// as a second press, the space bar, and the images drawn.
#include <vector>

#include "dialogs/arrow_buttons.h"
#include "kernel/clock.h"
#include "program_dialog_fixture.h"
#include "ruler/drawing.h"
#include "ruler/state.h"

namespace {

// Drives one owner-drawn arrow button in a real dialog by mouse and keyboard on the headless
// clock. StepAction is the callback for the step at the press and for the timed repeats; it logs
// the button id and time in a global list that the tests compare with the expected schedule. Other
// checks compare the button's pixels with the images in the bitmap.
struct Step {
  UINT id;
  uint64_t ms;
};
std::vector<Step> steps;

// The reminder editor's rule: id mod 4.
int EditorCell(UINT id) {
  return static_cast<int>(id % 4);
}

void CALLBACK StepAction(HWND dialog, UINT, UINT, DWORD) {
  // Passes itself on, so that the repeat continues with the same callback after the longer first
  // wait.
  ArrowRepeatSwitch(dialog, StepAction);
  steps.push_back({arrowPressedId, zt::MonotonicMs()});
}

INT_PTR CALLBACK ArrowDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      for (int id = 1040; id <= 1051; ++id) SubclassArrowButton(dialog, id);
      return TRUE;
    case WM_DRAWITEM:
      // StepAction is handed over with the draw request, so the first step of a press depends on
      // the button being redrawn as pressed.
      return DrawArrowButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), EditorCell,
                             StepAction);
    default: return FALSE;
  }
}

class ArrowButtonTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    StartWith("");
    steps.clear();
    dialog = CreateDialog(programInstance, "ReminderDialog", rulerWindow, ArrowDialogProc);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    zt::headless::PumpUntilIdle();
    button = GetDlgItem(dialog, 1042);
  }
  void TearDown() override {
    // Null if the dialog could not be created; otherwise it must go before the base fixture is
    // torn down.
    if (dialog) DestroyWindow(dialog);
    ProgramDialogTest::TearDown();
  }
  // How many of the button's pixels differ from the image at bitmap x.
  int DiffersFromImage(int image) {
    RECT r;
    GetClientRect(button, &r);
    HDC dc = GetDC(button);
    HDC bits = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(bits, roundButtonsBitmap);
    int differing = 0;
    for (int y = 0; y < std::min(16, static_cast<int>(r.bottom)); ++y)
      for (int x = 0; x < std::min(16, static_cast<int>(r.right)); ++x)
        differing += GetPixel(dc, x, y) != GetPixel(bits, image + x, 1 + y);
    SelectObject(bits, old);
    DeleteDC(bits);
    ReleaseDC(button, dc);
    return differing;
  }
  HWND dialog = nullptr;
  HWND button = nullptr;
};

TEST_F(ArrowButtonTest, HoldingStepsAtThePressAfter500MsThenEvery50Ms) {
  const POINT p = Centre(button);
  Screen().MouseDown(p.x, p.y);
  zt::headless::PumpUntilIdle();
  const uint64_t pressed = zt::MonotonicMs();
  zt::headless::RunFor(1000);
  Screen().MouseUp(p.x, p.y);
  zt::headless::PumpUntilIdle();
  zt::headless::RunFor(500);
  // One step at the press, one at 500 ms and ten from 550 to 1000 ms make 12. The 500 ms after the
  // release must add none.
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_EQ(steps[0].ms, pressed);
  EXPECT_EQ(steps[1].ms, pressed + 500);
  for (size_t k = 2; k < steps.size(); ++k) EXPECT_EQ(steps[k].ms, pressed + 500 + 50 * (k - 1));
  for (const Step& s : steps) EXPECT_EQ(s.id, 1042u);
  EXPECT_EQ(arrowRepeatPhase, ArrowIdle);
}

TEST_F(ArrowButtonTest, AClickIsOneStepADoubleClickTwo) {
  ClickCentre(button);
  zt::headless::PumpUntilIdle();
  zt::headless::RunFor(1000);
  EXPECT_EQ(steps.size(), 1u);
  // The second of these quick clicks arrives as a double-click and must still count: 1 + 2 = 3.
  ClickCentre(button);
  ClickCentre(button);
  zt::headless::PumpUntilIdle();
  zt::headless::RunFor(1000);
  EXPECT_EQ(steps.size(), 3u);
}

TEST_F(ArrowButtonTest, TheSpaceBarPressesAndRepeatsLikeTheMouse) {
  SetFocus(button);
  Screen().KeyDown(VK_SPACE, ' ');
  zt::headless::PumpUntilIdle();
  zt::headless::RunFor(600);
  Screen().KeyUp(VK_SPACE);
  zt::headless::PumpUntilIdle();
  zt::headless::RunFor(600);
  // Steps at 0, 500, 550 and 600 ms.
  EXPECT_EQ(steps.size(), 4u);
}

TEST_F(ArrowButtonTest, ImagesShowNormalPressedAndFocus) {
  // 1042 % 4 is 2, so the normal image is at x = 32, the pressed one at 96 and the focused one at
  // 160.
  const int base = 16 * EditorCell(1042);
  // The focus goes to another button first, since the normal image appears only without it; the
  // mouse press later brings it to this button.
  SetFocus(GetDlgItem(dialog, 1040));
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(DiffersFromImage(base), 0);
  const POINT p = Centre(button);
  Screen().MouseDown(p.x, p.y);
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(DiffersFromImage(base + 64), 0);
  Screen().MouseUp(p.x, p.y);
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(DiffersFromImage(base + 128), 0);
  // The three images differ, so the checks above tell them apart.
  EXPECT_NE(DiffersFromImage(base), 0);
  EXPECT_NE(DiffersFromImage(base + 64), 0);
}

}  // namespace
