// ChooseFont through its template: filled from the LOGFONT, a face, style,
// size and the effects chosen, the LOGFONT and colour handed back; the
// refusals of the fields and the structure checks.
#include <algorithm>
#include <cstring>

#include "commdlg_fixture.h"
#include "winapi/commdlg.h"

namespace zt::test {
namespace {

// Starts each test from a bold, underlined 12 point serif font in dark red, so the dialog has a
// distinct value to show in each field. The LOGFONT belongs to the fixture and cf points to it, so
// the dialog's result is read from lf.
class FontDialogTest : public CommonDialogTest {
 protected:
  void SetUp() override {
    CommonDialogTest::SetUp();
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative height asks for character height without internal leading, which is what a point
    // size measures. At 96 dots per inch this gives -(12 * 96 / 72) = -16.
    lf.lfHeight = -MulDiv(12, dpi, 72);
    lf.lfWeight = FW_BOLD;
    lf.lfUnderline = 1;
    std::strcpy(lf.lfFaceName, "Liberation Serif");
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    cf.rgbColors = RGB(128, 0, 0);
  }
  int dpi = 96;
  LOGFONT lf{};
  CHOOSEFONT cf{};
};

TEST_F(FontDialogTest, DialogIsFilledFromTheLogFontAndOkGivesItBack) {
  std::string face, style, size, colour;
  // Each flag starts opposite to the value expected later, so a step that never ran cannot pass
  // unnoticed.
  bool underline = false, strikeout = true;
  Drive({[&](HWND d) {
    face = Text(GetDlgItem(d, cmb1));
    style = Text(GetDlgItem(d, cmb2));
    size = Text(GetDlgItem(d, cmb3));
    colour = Text(GetDlgItem(d, cmb4));
    underline = IsDlgButtonChecked(d, chx2);
    strikeout = IsDlgButtonChecked(d, chx1);
    PressButton(d, IDOK);
  }});
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_EQ(face, "Liberation Serif");
  EXPECT_EQ(style, "Bold");
  EXPECT_EQ(size, "12");
  EXPECT_EQ(colour, "Maroon");
  EXPECT_TRUE(underline);
  EXPECT_FALSE(strikeout);
  EXPECT_STREQ(lf.lfFaceName, "Liberation Serif");
  EXPECT_EQ(lf.lfHeight, -MulDiv(12, dpi, 72));
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // iPointSize counts tenths of a point, so 12 points come back as 120.
  EXPECT_EQ(cf.iPointSize, 120);
  EXPECT_EQ(cf.rgbColors, RGB(128, 0, 0));
  // The mask leaves other type bits out of the comparison; both of these must be set.
  EXPECT_EQ(cf.nFontType & (BOLD_FONTTYPE | SCREEN_FONTTYPE), BOLD_FONTTYPE | SCREEN_FONTTYPE);
}

TEST_F(FontDialogTest, ChosenFaceStyleSizeAndEffectsComeBack) {
  Drive({[&](HWND d) {
    ChooseEntry(d, cmb1, "Liberation Mono", true);
    ChooseEntry(d, cmb2, "Italic", true);
    ChooseEntry(d, cmb3, "20", true);
    // CheckDlgButton changes the box without notifying the dialog, and the sent BN_CLICKED does
    // not change the box. Both are needed to imitate a user's click, the state first so that the
    // handler reads the new one.
    CheckDlgButton(d, chx1, 1);
    PressButton(d, chx1);
    CheckDlgButton(d, chx2, 0);
    PressButton(d, chx2);
    ChooseEntry(d, cmb4, "Blue", true);
    PressButton(d, IDOK);
  }});
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_STREQ(lf.lfFaceName, "Liberation Mono");
  // Choosing plain Italic must also clear the bold weight that came in with the LOGFONT.
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_TRUE(lf.lfStrikeOut);
  EXPECT_FALSE(lf.lfUnderline);
  // The low two bits of the field hold the pitch; the rest is the font family.
  EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
  EXPECT_EQ(cf.iPointSize, 200);
  EXPECT_EQ(cf.rgbColors, RGB(0, 0, 255));
  EXPECT_TRUE(cf.nFontType & ITALIC_FONTTYPE);
  EXPECT_TRUE(cf.nFontType & REGULAR_FONTTYPE);
}

TEST_F(FontDialogTest, UnknownFaceAndBadSizeAreRefusedWithAMessage) {
  std::vector<std::string> boxes;
  // Each refused OK opens a message box and waits there, so this step has to close it before the
  // next one can correct the fields.
  auto answer = [&](HWND box) {
    boxes.push_back(BoxText(box));
    CurrentHeadless()->Type(VK_RETURN, '\r');
  };
  Drive({[](HWND d) {
           SetDlgItemText(d, cmb1, "No Such Face");
           PressButton(d, IDOK);
         },
         answer,
         [](HWND d) {
           // The face is corrected first so that the size becomes the one remaining fault. The
           // lower-case name is accepted and comes back in the font's own spelling, "Liberation
           // Sans".
           SetDlgItemText(d, cmb1, "liberation sans");
           SetDlgItemText(d, cmb3, "big");
           PressButton(d, IDOK);
         },
         answer,
         [](HWND d) {
           // A valid size lets the same dialog end with OK, which shows that a refusal does not
           // close it.
           SetDlgItemText(d, cmb3, "9");
           PressButton(d, IDOK);
         }});
  ASSERT_TRUE(ChooseFont(&cf));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("There is no font with that name."), std::string::npos);
  EXPECT_NE(boxes[1].find("Size must be a number."), std::string::npos);
  EXPECT_STREQ(lf.lfFaceName, "Liberation Sans");
  EXPECT_EQ(cf.iPointSize, 90);
}

// Reads a combo box's list in order, whatever its edit field holds.
std::vector<std::string> ComboEntries(HWND dialog, int id) {
  std::vector<std::string> out;
  LRESULT n = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[64] = {0};
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

// The limits shape the size list and are also checked against typed text. Both ends count as
// allowed, since 10 and 14 are listed, while a typed 20 is refused.
TEST_F(FontDialogTest, SizeLimitsAndFixedPitchNarrowTheLists) {
  cf.Flags |= CF_LIMITSIZE | CF_FIXEDPITCHONLY;
  cf.nSizeMin = 10;
  cf.nSizeMax = 14;
  std::vector<std::string> sizes, faces, boxes;
  Drive({[&](HWND d) {
           sizes = ComboEntries(d, cmb3);
           faces = ComboEntries(d, cmb1);
           SetDlgItemText(d, cmb3, "20");
           PressButton(d, IDOK);
         },
         [&](HWND box) {
           boxes.push_back(BoxText(box));
           CurrentHeadless()->Type(VK_RETURN, '\r');
         },
         [](HWND d) { PressButton(d, IDCANCEL); }});
  EXPECT_FALSE(ChooseFont(&cf));
  EXPECT_EQ(sizes, (std::vector<std::string>{"10", "11", "12", "14"}));
  // The lists were read before the size was typed, so they show the effect of the flags alone: the
  // fixed-pitch face stays and the proportional one is gone.
  EXPECT_NE(std::find(faces.begin(), faces.end(), "Liberation Mono"), faces.end());
  EXPECT_EQ(std::find(faces.begin(), faces.end(), "Liberation Serif"), faces.end());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Size must be between 10 and 14 points."), std::string::npos);
}

TEST_F(FontDialogTest, CancelLeavesTheLogFont) {
  // A full copy is taken so the comparison covers the whole structure, including fields the dialog
  // does not show.
  LOGFONT before = lf;
  Drive({[](HWND d) {
    ChooseEntry(d, cmb1, "Liberation Mono", true);
    PressButton(d, IDCANCEL);
  }});
  EXPECT_FALSE(ChooseFont(&cf));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(std::memcmp(&before, &lf, sizeof lf), 0);
}

// Each case spoils a fresh copy of the valid structure, so one fault cannot hide another. The
// calls fail before a dialog opens, so no steps are queued.
TEST_F(FontDialogTest, BadStructuresAreRefusedWithTheirErrors) {
  struct Case {
    std::function<void(CHOOSEFONT&)> spoil;
    DWORD error;
  };
  const Case cases[] = {
      {[](CHOOSEFONT& c) { c.lStructSize = 8; }, CDERR_STRUCTSIZE},
      {[](CHOOSEFONT& c) { c.lpLogFont = nullptr; }, CDERR_INITIALIZATION},
      {[](CHOOSEFONT& c) { c.Flags &= ~static_cast<DWORD>(CF_SCREENFONTS); }, CFERR_NOFONTS},
      {[](CHOOSEFONT& c) {
         c.Flags |= CF_LIMITSIZE;
         c.nSizeMin = 20;
         c.nSizeMax = 10;
       },
       CFERR_MAXLESSTHANMIN},
  };
  for (const Case& c : cases) {
    CHOOSEFONT spoilt = cf;
    c.spoil(spoilt);
    EXPECT_FALSE(ChooseFont(&spoilt));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
}

}  // namespace
}  // namespace zt::test
