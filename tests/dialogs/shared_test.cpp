// PlaceDialog, MarkerPoint, LogoRect and PaintLogoBackground.
#include "dialogs/shared.h"
#include "dlgmgr/host.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/drawing.h"
#include "ruler/state.h"

namespace {

// Checks the helpers that place dialogs and paint their logo, using real windows and pixels. Each
// test makes its own window owned by rulerWindow, calls the helper and compares the result with
// coordinates or colours worked out separately. The two tests on MainDialog give it a bare dialog
// procedure, so the helpers meet the template just as it was loaded.
class SharedDialogTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    StartWith("");
  }
};

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for the rest leaves
// them to its default handling.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

struct PlaceCase {
  const char* what;
  RECT ruler;
  int width, height;
  POINT expected;
};

TEST_F(SharedDialogTest, PlaceDialogCentresOnTheRulerAboveOrBelowIt) {
  // The left edge is the ruler's middle less half the width: (5 + 1019) / 2 - 150 = 362. The top
  // leaves a gap of 2 above the ruler, 746 - 200 - 2 = 544, or below it when that would be
  // negative: 22 + 2 = 24. The right limit, 1024 - width, wins over the left one at 0, so a width
  // of 1100 gives -76.
  const PlaceCase cases[] = {
      {"ruler along the bottom", {5, 746, 1019, 768}, 300, 200, {362, 544}},
      {"ruler at the top: below it", {0, 0, 1024, 22}, 300, 200, {362, 24}},
      {"just room above", {0, 202, 1024, 224}, 300, 200, {362, 0}},
      {"near the left edge", {0, 300, 200, 322}, 300, 200, {0, 98}},
      {"near the right edge", {900, 300, 1024, 322}, 300, 200, {724, 98}},
      {"wider than the screen", {5, 746, 1019, 768}, 1100, 200, {-76, 544}},
      {"halves truncate", {0, 300, 101, 322}, 51, 10, {25, 288}},
  };
  zt::dlg::RegisterControlClasses();
  for (const auto& c : cases) {
    MoveRuler(c.ruler.left, c.ruler.top, c.ruler.right - c.ruler.left,
              c.ruler.bottom - c.ruler.top);
    // No case expects 10,10, so a PlaceDialog that moved nothing would fail.
    HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 10, 10, c.width, c.height, rulerWindow,
                               nullptr, programInstance, nullptr);
    ASSERT_NE(dialog, nullptr);
    PlaceDialog(dialog);
    const RECT r = ScreenRect(dialog);
    EXPECT_EQ(r.left, c.expected.x) << c.what;
    EXPECT_EQ(r.top, c.expected.y) << c.what;
    EXPECT_EQ(r.right - r.left, c.width) << c.what;
    EXPECT_EQ(r.bottom - r.top, c.height) << c.what;
    DestroyWindow(dialog);
  }
}

TEST_F(SharedDialogTest, PlaceholdersGiveClientPositionsAndVanish) {
  HWND dialog = CreateDialog(programInstance, "MainDialog", rulerWindow, PlainProc);
  ASSERT_NE(dialog, nullptr);
  HWND placeholder = GetDlgItem(dialog, IDC_LOGO_PLACEHOLDER);
  RECT at = ScreenRect(placeholder);
  POINT corner = {at.left, at.top};
  ScreenToClient(dialog, &corner);

  const RECT logo = LogoRect(dialog);
  // The placeholder's left edge marks the middle of the logo, which therefore starts 126 / 2 = 63
  // before it.
  EXPECT_EQ(logo.left, corner.x - 63);
  EXPECT_EQ(logo.top, corner.y);
  EXPECT_EQ(logo.right - logo.left, 126);
  EXPECT_EQ(logo.bottom - logo.top, 28);
  EXPECT_FALSE(IsWindowVisible(placeholder));

  HWND today = GetDlgItem(dialog, IDC_MAIN_TODAY);
  at = ScreenRect(today);
  corner = {at.left, at.top};
  ScreenToClient(dialog, &corner);
  const POINT marker = MarkerPoint(dialog, IDC_MAIN_TODAY);
  EXPECT_EQ(marker.x, corner.x);
  EXPECT_EQ(marker.y, corner.y);
  EXPECT_FALSE(IsWindowVisible(today));
  DestroyWindow(dialog);
}

TEST_F(SharedDialogTest, LogoBackgroundIsTheButtonFaceWithTheLogoCopied) {
  HWND dialog = CreateDialog(programInstance, "MainDialog", rulerWindow, PlainProc);
  ASSERT_NE(dialog, nullptr);
  RECT client;
  GetClientRect(dialog, &client);
  HDC screen = GetDC(dialog);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldCanvas = SelectObject(target, canvas);
  // 126 by 28, right and bottom exclusive: column 166 is the first one outside, column 39 the last
  // before it.
  const RECT logo = {40, 30, 166, 58};
  PaintLogoBackground(target, dialog, &logo);
  // Selected only now: a bitmap is in one device context at a time.
  HDC logoDc = CreateCompatibleDC(screen);
  HGDIOBJ oldLogo = SelectObject(logoDc, qzBitmap);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(GetPixel(target, 0, 0), face);
  EXPECT_EQ(GetPixel(target, client.right - 1, client.bottom - 1), face);
  EXPECT_EQ(GetPixel(target, 39, 30), face);
  EXPECT_EQ(GetPixel(target, 166, 57), face);
  int differing = 0;
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 126; ++x)
      differing += GetPixel(target, 40 + x, 30 + y) != GetPixel(logoDc, x, y);
  EXPECT_EQ(differing, 0);

  // Selected back out before anything is deleted: a bitmap still selected into a context can't be
  // deleted.
  SelectObject(logoDc, oldLogo);
  DeleteDC(logoDc);
  SelectObject(target, oldCanvas);
  DeleteObject(canvas);
  DeleteDC(target);
  ReleaseDC(dialog, screen);
  DestroyWindow(dialog);
}

}  // namespace
