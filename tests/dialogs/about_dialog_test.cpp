// The About dialog: its version line, the logo on the button face, its
// place by the ruler and its answers.
#include "dialogs/about_dialog.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/drawing.h"
#include "ruler/state.h"

namespace {

// Opens the modal About dialog and checks it from inside. AboutDialog does not return until it is
// answered, so a callback queued beforehand with Later finds the window, inspects it and sends the
// answer. The returned value then shows which answer arrived.
constexpr char kCaption[] = "About Zentraver";

class AboutDialogTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    StartWith("");
  }
};

TEST_F(AboutDialogTest, ShowsTheVersionAndTheLogoInItsFrameAboveTheRuler) {
  // Tells after the dialog has closed that the callback ran and found it; otherwise its checks
  // could be missed unnoticed.
  bool seen = false;
  Later(100, [&] {
    HWND about = FindDialog(kCaption);
    ASSERT_NE(about, nullptr);
    seen = true;
    char version[64];
    GetDlgItemText(about, IDC_ABOUT_VERSION, version, sizeof version);
    EXPECT_STREQ(version, "Version V1.0 ");
    EXPECT_FALSE(Visible(about, IDC_LOGO_PLACEHOLDER));
    const POINT mark = ClientCorner(about, IDC_LOGO_PLACEHOLDER);
    // The hidden placeholder marks the logo's horizontal middle: half of the 126 pixel width is
    // 63.
    const POINT logo = {mark.x - 63, mark.y};
    const auto screen = ScreenNow();
    EXPECT_EQ(DifferingFromBitmap(screen, about, logo, qzBitmap, 126, 28), 0);
    const uint32_t face = ScreenColour(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ClientPixel(screen, about, 2, 2), face);
    EXPECT_EQ(ClientPixel(screen, about, logo.x - 1, logo.y), face);
    const RECT a = ScreenRect(about), r = ScreenRect(rulerWindow);
    EXPECT_EQ(a.bottom, r.top - 2);
    SavePng("about.png");
    PostMessage(about, WM_COMMAND, 1, 0);
  });
  EXPECT_EQ(AboutDialog(rulerWindow), 1);
  EXPECT_TRUE(seen);
}

TEST_F(AboutDialogTest, OkAnswersOneAndEscapeTwo) {
  struct AnswerCase {
    const char* what;
    UINT key;
    int expected;
  };
  // Enter presses the default button, id 1; the dialog manager turns Escape into a command with id
  // 2.
  const AnswerCase cases[] = {{"Enter", VK_RETURN, 1}, {"Escape", VK_ESCAPE, 2}};
  for (const auto& c : cases) {
    Later(100, [&] {
      HWND about = FindDialog(kCaption);
      ASSERT_NE(about, nullptr) << c.what;
      zt::CurrentHeadless()->Type(c.key);
    });
    EXPECT_EQ(AboutDialog(rulerWindow), c.expected) << c.what;
    EXPECT_EQ(FindDialog(kCaption), nullptr) << c.what;
  }
}

}  // namespace
