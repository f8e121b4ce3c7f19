// The look: plain dialogs are white, the 3-D controls library makes new
// dialogs grey and follows colour changes; the default button's frame.
#include "dialog_fixture.h"
#include "winapi/ctl3d.h"

namespace zt::test {
namespace {

// A COLORREF keeps red in its low byte, while the pixels read from the screen are compared as
// 0xRRGGBB. RGB(0, 128, 128) is stored as 0x808000 and comes out of here as 0x008080.
uint32_t Rgb(COLORREF c) {
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

class LookTest : public DialogTest {
 protected:
  // The registration with the controls library outlives a dialog, so it is dropped here after
  // every test. The first test expects Ctl3dAutoSubclass to fail before registering, which a
  // leftover registration would upset.
  void TearDown() override {
    Ctl3dUnregister(nullptr);
    DialogTest::TearDown();
  }
  HWND Open() {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME, 10, 10, 160, 80, "Look");
    t.Control("STATIC", "Label", -1, SS_LEFT, 4, 4, 60, 10)
        .Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 60, 40, 14)
        .Control("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 60, 60, 40, 14)
        .Control("EDIT", "", 10, WS_BORDER | WS_TABSTOP, 4, 30, 60, 12);
    HWND d = Modeless(t);
    // Paints at once instead of waiting for the message queue, so the callers can read pixels as
    // soon as they have the handle.
    UpdateWindow(d);
    return d;
  }
  uint32_t BackgroundOf(HWND dialog) {
    POINT p{300, 5};  // client coordinates well away from the controls
    RECT r;
    GetClientRect(dialog, &r);
    // Taking x from the real client width keeps the sample inside the dialog whatever the dialog
    // units come to in pixels. This must happen before ClientToScreen, which converts the point in
    // place.
    p.x = r.right - 4;
    ClientToScreen(dialog, &p);
    return Screen().ScreenPixel(p.x, p.y);
  }
  // The coordinates are relative to the control's client area, so a window border lies outside
  // their range. The edit's frame is therefore read through its window rectangle in the first
  // test.
  uint32_t PixelIn(HWND control, int x, int y) {
    POINT p{x, y};
    ClientToScreen(control, &p);
    return Screen().ScreenPixel(p.x, p.y);
  }
};

TEST_F(LookTest, PlainDialogsAreWhiteAndThreeDDialogsAreButtonFace) {
  HWND plain = Open();
  EXPECT_EQ(BackgroundOf(plain), Rgb(GetSysColor(COLOR_WINDOW)));
  DestroyWindow(plain);

  EXPECT_FALSE(Ctl3dAutoSubclass(nullptr));  // not registered yet
  EXPECT_TRUE(Ctl3dRegister(nullptr));
  // A second registration is refused but leaves the first in force, as the successful subclass
  // call after it shows.
  EXPECT_FALSE(Ctl3dRegister(nullptr));
  EXPECT_TRUE(Ctl3dAutoSubclass(nullptr));
  HWND grey = Open();
  EXPECT_EQ(BackgroundOf(grey), Rgb(GetSysColor(COLOR_BTNFACE)));
  // The label has the id -1, so it is taken by position: the test relies on the template's first
  // control being the first child.
  HWND label = GetWindow(grey, GW_CHILD);
  // The sample has to hit background, so it sits near the top edge and to the right of the short
  // word.
  EXPECT_EQ(PixelIn(label, 58, 1), Rgb(GetSysColor(COLOR_BTNFACE)));
  // A sunken edit frame: shadow on the outside top, black inside it.
  HWND edit = GetDlgItem(grey, 10);
  RECT er;
  GetWindowRect(edit, &er);
  // Ten pixels in from the left keeps both samples clear of the corner, where the lines of the
  // left side meet those of the top.
  EXPECT_EQ(Screen().ScreenPixel(er.left + 10, er.top), Rgb(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(Screen().ScreenPixel(er.left + 10, er.top + 1), Rgb(GetSysColor(COLOR_WINDOWFRAME)));

  EXPECT_TRUE(Ctl3dUnregister(nullptr));
  // The grey dialog is still up at the same position, so the white pixel has to come from the new
  // dialog in front of it.
  HWND again = Open();
  EXPECT_EQ(BackgroundOf(again), Rgb(GetSysColor(COLOR_WINDOW)));
}

TEST_F(LookTest, GroupBoxInsideHasTheDialogFaceAndLetsTheMouseThrough) {
  Ctl3dRegister(nullptr);
  Ctl3dAutoSubclass(nullptr);
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 10, 10, 160, 80, "Group");
  t.Control("BUTTON", "Alarms", -1, BS_GROUPBOX, 4, 4, 120, 50)
      .Control("BUTTON", "Sound", 20, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 16, 60, 10);
  HWND dialog = Modeless(t);
  UpdateWindow(dialog);
  // Steps through the siblings until the id matches. If no child has it the loop ends on null,
  // which the assertion below catches.
  HWND group = GetWindow(dialog, GW_CHILD);
  while (group && GetDlgCtrlID(group) != -1) group = GetWindow(group, GW_HWNDNEXT);
  ASSERT_NE(group, nullptr);
  RECT r;
  GetClientRect(group, &r);
  EXPECT_EQ(PixelIn(group, r.right - 6, r.bottom - 6), Rgb(GetSysColor(COLOR_BTNFACE)));
  // The check box spans 10..70 by 16..26 dialog units, inside the group box's 4..124 by 4..54.
  // Both windows cover the clicked point, and the checked state proves which one got the click.
  ClickAt(dialog, GetDlgItem(dialog, 20));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 20), 1u);
}

TEST_F(LookTest, FramesShowTheDialogsOwnPaintingInside) {
  const COLORREF teal = RGB(0, 128, 128);
  HBRUSH brush = CreateSolidBrush(teal);
  handler = [brush](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message != WM_ERASEBKGND) return std::nullopt;
    RECT r;
    GetClientRect(dialog, &r);
    FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
    // TRUE reports the background as done, so the standard erase does not paint over the teal.
    return TRUE;
  };
  TemplateBuilder t(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME, 10, 10, 160, 80, "Frames");
  t.Control("STATIC", "", 30, SS_BLACKFRAME, 4, 4, 40, 20)
      .Control("STATIC", "", 31, SS_GRAYFRAME, 50, 4, 40, 20)
      .Control("STATIC", "", 32, SS_GRAYRECT, 100, 4, 20, 20);
  HWND dialog = Modeless(t);
  UpdateWindow(dialog);
  Pump(dialog);
  for (int id : {30, 31}) {
    HWND frame = GetDlgItem(dialog, id);
    RECT r;
    GetClientRect(frame, &r);
    EXPECT_EQ(PixelIn(frame, r.right / 2, r.bottom / 2), Rgb(teal)) << id;
    // The left edge differs from teal while the centre matches it: the outline is drawn and the
    // interior is left alone.
    EXPECT_NE(PixelIn(frame, 0, r.bottom / 2), Rgb(teal)) << id;
  }
  // A filled rectangle still covers what is under it.
  EXPECT_NE(PixelIn(GetDlgItem(dialog, 32), 5, 5), Rgb(teal));
  // Painting inside the frame again draws under it and keeps its outline.
  HWND black = GetDlgItem(dialog, 30);
  RECT inside;
  GetWindowRect(black, &inside);
  // A null source window means screen coordinates, and the count of 2 treats the rectangle as its
  // two corner points. InvalidateRect needs the result in the dialog's client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&inside), 2);
  InvalidateRect(dialog, &inside, TRUE);
  UpdateWindow(dialog);
  Pump(dialog);
  EXPECT_EQ(PixelIn(black, 10, 10), Rgb(teal));
  EXPECT_EQ(PixelIn(black, 0, 10), Rgb(GetSysColor(COLOR_WINDOWFRAME)));
  // The erase handler uses the brush for as long as the dialog exists, so the window goes first
  // and the brush after it.
  DestroyWindow(dialog);
  DeleteObject(brush);
}

TEST_F(LookTest, ColourChangeRepaintsWithTheNewFace) {
  Ctl3dRegister(nullptr);
  Ctl3dAutoSubclass(nullptr);
  HWND dialog = Open();
  int index = COLOR_BTNFACE;
  COLORREF teal = RGB(0, 128, 128);
  SetSysColors(1, &index, &teal);
  // The dialog has already been painted with the old face. The library is told after SetSysColors,
  // so that it picks up the new value, and the repaint is forced before the pixel is read.
  EXPECT_TRUE(Ctl3dColorChange());
  UpdateWindow(dialog);
  Pump(dialog);
  EXPECT_EQ(BackgroundOf(dialog), Rgb(teal));
}

TEST_F(LookTest, DefaultButtonHasTheThickFrameAndFollowsTheFocus) {
  HWND dialog = Open();
  HWND ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
  uint32_t black = Rgb(GetSysColor(COLOR_WINDOWFRAME));
  // Row 1 is the second pixel row from the top. A thick frame still covers it, whereas a button
  // with a single outline already shows something else there; x = 10 avoids the corners.
  EXPECT_EQ(PixelIn(ok, 10, 1), black);
  EXPECT_NE(PixelIn(cancel, 10, 1), black);
  SetFocus(cancel);
  UpdateWindow(dialog);
  Pump(dialog);
  EXPECT_NE(PixelIn(ok, 10, 1), black);
  EXPECT_EQ(PixelIn(cancel, 10, 1), black);
}

}  // namespace
}  // namespace zt::test
