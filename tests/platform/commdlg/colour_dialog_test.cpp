// ChooseColor through its template: a basic cell chosen, a custom colour
// defined and added, the colour given with CC_RGBINIT kept, Cancel, and
// the structure checks.
#include "commdlg/colour_layout.h"
#include "commdlg/colour_model.h"
#include "commdlg/colour_state.h"
#include "commdlg_fixture.h"
#include "winapi/commdlg.h"

namespace zt::test {
namespace {

using cdlg::BasicCellUnits;
using cdlg::CustomCellUnits;

// Gives each test a valid CHOOSECOLOR that already passes the structure checks, so a test changes
// just the field it is about. The structure points into the custom array here, so writes by the
// dialog show up directly in custom.
class ColourDialogTest : public CommonDialogTest {
 protected:
  void SetUp() override {
    CommonDialogTest::SetUp();
    // The slots hold reds 0, 10, 20 up to 150, each different, so a value names its slot: RGB(50,
    // 0, 0) is slot 5, and a write to a wrong slot is noticed.
    for (int i = 0; i < 16; ++i) custom[i] = RGB(i * 10, 0, 0);
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    cc.rgbResult = RGB(1, 2, 3);
  }
  COLORREF custom[16];
  CHOOSECOLOR cc{};
};

TEST_F(ColourDialogTest, BasicCellThenOkGivesItsColourAndKeepsTheCustomColours) {
  bool compact = false;
  Drive({[&](HWND d) {
           // This step runs inside the modal loop of ChooseColor below, so the captured locals are
           // filled by the time that call returns.
           RECT client;
           GetClientRect(d, &client);
           RECT full{0, 0, cdlg::kFullWidth, 10};
           // Turns the full width from dialog units into pixels, the unit of client.right. A
           // narrower client area means the dialog opened without its right half.
           MapDialogRect(d, &full);
           compact = client.right < full.right;
           ClickUnits(d, BasicCellUnits(8));  // red, first of the second row
         },
         [](HWND d) { PressButton(d, IDOK); }});
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_TRUE(compact);
  EXPECT_EQ(cc.rgbResult, RGB(255, 0, 0));
  // Clicking a basic cell must leave the sixteen custom slots as they were, even though OK was
  // pressed.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(custom[i], RGB(i * 10, 0, 0));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(ColourDialogTest, ScreenClickAndArrowKeysMoveThroughTheGrid) {
  Drive({[](HWND d) {
           // A real click on cell 1 (through the grid control), then Right
           // and Down from there: cell 10.
           RECT cell = BasicCellUnits(1);
           // The cell goes from dialog units to client pixels and then to screen coordinates,
           // which the simulated mouse takes. ClickUnits would send the click to the dialog itself
           // and miss the grid control.
           MapDialogRect(d, &cell);
           POINT p{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
           ClientToScreen(d, &p);
           CurrentHeadless()->Click(p.x, p.y);
           // Rows are eight cells wide: Right moves from 1 to 2, Down adds 8 and gives 10.
           CurrentHeadless()->Type(VK_RIGHT);
           CurrentHeadless()->Type(VK_DOWN);
         },
         [](HWND d) { PressButton(d, IDOK); }});
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, cdlg::kBasicColours[10]);
}

TEST_F(ColourDialogTest, ArrowKeysStartFromTheColourGiven) {
  // Cell 8 opens the second row, so Left has to wrap within that row to cell 15 and not step back
  // to cell 7. This also shows that the keys start from the given colour and not from cell 0.
  cc.rgbResult = cdlg::kBasicColours[8];
  Drive({[](HWND d) {
           // Typed keys go to the focused window, so the grid needs the focus before the arrow is
           // sent.
           SetFocus(GetDlgItem(d, COLOR_BOX1));
           CurrentHeadless()->Type(VK_LEFT);  // wraps to the end of the row
         },
         [](HWND d) { PressButton(d, IDOK); }});
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, cdlg::kBasicColours[15]);
}

TEST_F(ColourDialogTest, InitialColourAndCustomCellAreOffered) {
  cc.rgbResult = RGB(50, 0, 0);  // custom colour 5
  std::string red;
  Drive({[&](HWND d) {
    PressButton(d, psh1);  // the right half shows the colour given
    red = Text(GetDlgItem(d, COLOR_RED));
    PressButton(d, IDOK);
  }});
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(red, "50");
  EXPECT_EQ(cc.rgbResult, RGB(50, 0, 0));
}

TEST_F(ColourDialogTest, DefinedColourIsAddedToTheChosenCustomCell) {
  std::string hue, sat, lum;
  Drive({[&](HWND d) {
           // The custom cell is picked before COLOR_ADD, because the new colour goes into the
           // chosen cell, here slot 3.
           ClickUnits(d, CustomCellUnits(3));
           PressButton(d, psh1);
           // Setting an edit's text notifies its parent just as typing does, so the dialog
           // recalculates after each of the three fields. Hue, saturation and luminosity are read
           // after the last one, when the colour is pure blue.
           SetDlgItemText(d, COLOR_RED, "0");
           SetDlgItemText(d, COLOR_GREEN, "0");
           SetDlgItemText(d, COLOR_BLUE, "255");
           hue = Text(GetDlgItem(d, COLOR_HUE));
           sat = Text(GetDlgItem(d, COLOR_SAT));
           lum = Text(GetDlgItem(d, COLOR_LUM));
           PressButton(d, COLOR_ADD);
         },
         [](HWND d) { PressButton(d, IDOK); }});
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(0, 0, 255));
  EXPECT_EQ(custom[3], RGB(0, 0, 255));
  // The neighbouring slot keeps its red of 40, so the addition touched slot 3 and did not run on.
  EXPECT_EQ(custom[4], RGB(40, 0, 0));
  // Blue lies two thirds of the way round a hue circle of 240 steps: 240 * 2 / 3 = 160.
  EXPECT_EQ(hue, "160");
  EXPECT_EQ(sat, "240");
  EXPECT_EQ(lum, "120");
}

TEST_F(ColourDialogTest, LuminosityBarAndHueEditChangeTheColour) {
  Drive({[&](HWND d) {
    PressButton(d, psh1);
    SetDlgItemText(d, COLOR_HUE, "80");  // green
    SetDlgItemText(d, COLOR_SAT, "240");
    // The luminosity click comes after hue and saturation are set, so it has to override a full
    // green. Near the top of the bar the colour approaches white, which is why red is expected to
    // be high as well.
    ClickUnits(d, RECT{278, 6, 286, 7});  // top of the bar: white
    PressButton(d, IDOK);
  }});
  ASSERT_TRUE(ChooseColor(&cc));
  // Lower bounds are used because the pixel hit may lie slightly below the very top of the bar.
  EXPECT_GE(GetGValue(cc.rgbResult), 250);
  EXPECT_GE(GetRValue(cc.rgbResult), 240);
}

// A cell is chosen and a colour added before Cancel, so the test shows that such choices stay
// inside the dialog until OK. A cancel is told from a failure by the error code, which is zero
// here.
TEST_F(ColourDialogTest, CancelGivesFalseAndNoErrorAndChangesNothing) {
  Drive({[](HWND d) {
    ClickUnits(d, BasicCellUnits(0));
    PressButton(d, psh1);
    PressButton(d, COLOR_ADD);
    PressButton(d, IDCANCEL);
  }});
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
  EXPECT_EQ(custom[0], RGB(0, 0, 0));
}

// No steps are queued, since each call must fail before a dialog appears. Each copy of cc carries
// one fault, so the error code can be tied to that fault.
TEST_F(ColourDialogTest, BadStructuresAreRefusedWithTheirErrors) {
  CHOOSECOLOR wrongSize = cc;
  wrongSize.lStructSize = sizeof cc - 4;
  EXPECT_FALSE(ChooseColor(&wrongSize));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  CHOOSECOLOR noCustom = cc;
  noCustom.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColor(&noCustom));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  CHOOSECOLOR hookless = cc;
  // The hook flag is set while lpfnHook is still null from the initialisation of cc.
  hookless.Flags |= CC_ENABLEHOOK;
  EXPECT_FALSE(ChooseColor(&hookless));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
}

// These are globals because Hook and OwnerProc are plain callbacks with no access to the fixture.
// Nothing resets them, so the exact counts expected below depend on one dialog run.
LPARAM hookInitParam = 0;
UINT hookCommands = 0;
UINT helpMessages = 0;

// Returns 0 so that the dialog goes on to handle the message itself. PressButton puts the bare
// control id in wParam and the notification code in lParam, so wParam can be compared with an id
// directly.
UINT CALLBACK Hook(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) hookInitParam = lParam;
  if (message == WM_COMMAND && (wParam == IDOK || wParam == psh15)) ++hookCommands;
  return 0;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The number of a registered message is assigned at run time, so it is looked up by its name and
  // cannot be a case label.
  if (message == RegisterWindowMessage("commdlg_help")) ++helpMessages;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ColourDialogTest, HookSeesTheStructureAndHelpReachesTheOwner) {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "HelpOwner";
  ASSERT_NE(RegisterClass(&wc), 0);
  cc.hwndOwner = CreateWindow("HelpOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  cc.Flags |= CC_ENABLEHOOK | CC_SHOWHELP;
  cc.lpfnHook = Hook;
  bool ownerDisabled = false;
  Drive({[&](HWND d) {
    // Read inside the step, because the owner is disabled only while the modal dialog is up; the
    // last check below expects it enabled again.
    ownerDisabled = !IsWindowEnabled(cc.hwndOwner);
    PressButton(d, psh15);
    PressButton(d, IDOK);
  }});
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(hookInitParam, reinterpret_cast<LPARAM>(&cc));
  // One command for the help button and one for OK.
  EXPECT_EQ(hookCommands, 2u);
  EXPECT_EQ(helpMessages, 1u);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(cc.hwndOwner));
}

struct RoundTrip {
  COLORREF colour;
  cdlg::Hls hls;
};

// The expected values stand in the order hue, luminosity, saturation. Greys have no hue or
// saturation, so black, grey and white differ just in luminosity: 0, 120 and 240.
TEST(ColourModelTest, KnownColoursOnTheDialogScales) {
  const RoundTrip cases[] = {{RGB(255, 0, 0), {0, 120, 240}},   {RGB(0, 255, 0), {80, 120, 240}},
                             {RGB(0, 0, 255), {160, 120, 240}}, {RGB(255, 255, 255), {0, 240, 0}},
                             {RGB(128, 128, 128), {0, 120, 0}}, {RGB(0, 0, 0), {0, 0, 0}}};
  for (const RoundTrip& c : cases) {
    cdlg::Hls h = cdlg::HlsFromRgb(c.colour);
    EXPECT_EQ(h.hue, c.hls.hue);
    EXPECT_EQ(h.lum, c.hls.lum);
    EXPECT_EQ(h.sat, c.hls.sat);
  }
  // Every colour of a coarse grid comes back within one step.
  for (int r = 0; r < 256; r += 51)
    for (int g = 0; g < 256; g += 51)
      for (int b = 0; b < 256; b += 51) {
        // The 240-step scales are coarser than 256 levels per channel, so the trip there and back
        // may round; a difference of up to 3 is accepted.
        COLORREF back = cdlg::RgbFromHls(cdlg::HlsFromRgb(RGB(r, g, b)));
        EXPECT_NEAR(GetRValue(back), r, 3);
        EXPECT_NEAR(GetGValue(back), g, 3);
        EXPECT_NEAR(GetBValue(back), b, 3);
      }
}

}  // namespace
}  // namespace zt::test
