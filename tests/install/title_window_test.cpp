// The title window: full screen from the first message, the show on the
// virtual clock, the pictures in yellow on navy, and the one request to
// start the installation.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"
#include "headless_pump.h"
#include "install/title_window.h"

namespace {

constexpr uint32_t kNavyPixel = 0x000080;
constexpr uint32_t kYellowPixel = 0xFFFF00;

class TitleWindowTest : public zt::test::DialogTest {
 protected:
  int starts = 0;
  TitleWindow title{[this](TitleWindow&) { ++starts; }};

  void Open() {
    ASSERT_TRUE(title.Create());
    zt::headless::PumpUntilIdle();
  }
  // How many pixels of the screen rectangle are yellow, and whether all
  // others are navy.
  int YellowIn(int left, int top, int w, int h, bool* restNavy) {
    const std::vector<uint32_t> screen = Screen().ComposeScreen();
    int yellow = 0;
    *restNavy = true;
    for (int y = top; y < top + h; ++y)
      for (int x = left; x < left + w; ++x) {
        const uint32_t p = screen[static_cast<size_t>(y * kScreenW + x)] & 0xFFFFFF;
        if (p == kYellowPixel) ++yellow;
        else if (p != kNavyPixel) *restNavy = false;
      }
    return yellow;
  }
};

TEST_F(TitleWindowTest, CoversTheScreenWithoutCaptionOrBorder) {
  Open();
  RECT r;
  GetWindowRect(title.Handle(), &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, kScreenW);
  EXPECT_EQ(r.bottom, kScreenH);
  const LONG_PTR style = GetWindowLong(title.Handle(), GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_EQ(style & WS_BORDER, 0);
  EXPECT_TRUE(style & WS_POPUP);
  char caption[16] = {};
  GetWindowText(title.Handle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Install");
}

TEST_F(TitleWindowTest, ShowStepsEveryTwoSecondsAndAsksOnceToStart) {
  Open();
  struct Step {
    uint64_t ms;
    int stage;
    int starts;
  };
  const Step steps[] = {{1999, 0, 0}, {1, 1, 0}, {2000, 2, 0},
                        {1999, 2, 0}, {1, 3, 1}, {10000, 3, 1}};
  for (const Step& s : steps) {
    zt::headless::RunFor(s.ms);
    EXPECT_EQ(title.TitleStage(), s.stage) << s.ms;
    EXPECT_EQ(starts, s.starts) << s.ms;
  }
}

TEST_F(TitleWindowTest, RightButtonHeldShortensTheShow) {
  Screen().MouseDown(300, 300, zt::ButtonRight);
  zt::headless::PumpUntilIdle();
  Open();
  zt::headless::RunFor(300);
  EXPECT_EQ(title.TitleStage(), 3);
  EXPECT_EQ(starts, 1);
}

// Pressed before the program took any input, as when the button is held
// while the installer starts.
TEST_F(TitleWindowTest, RightButtonHeldBeforeAnyInputShortensTheShow) {
  Screen().MouseDown(300, 300, zt::ButtonRight);
  ASSERT_TRUE(title.Create());
  zt::headless::RunFor(300);
  EXPECT_EQ(title.TitleStage(), 3);
  EXPECT_EQ(starts, 1);
}

TEST_F(TitleWindowTest, PicturesAppearYellowOnNavyStageByStage) {
  Open();
  struct Expect {
    int stage;
    bool title;
    bool subtitle;
  };
  for (const Expect e : {Expect{0, false, false}, Expect{1, true, false}, Expect{2, true, true}}) {
    if (e.stage > 0) zt::headless::RunFor(2000);
    ASSERT_EQ(title.TitleStage(), e.stage);
    InvalidateRect(title.Handle(), nullptr, TRUE);  // a repaint shows the same
    zt::headless::PumpUntilIdle();
    bool navy1 = false, navy2 = false, navyRest = false;
    EXPECT_EQ(YellowIn(20, 20, 235, 52, &navy1) > 0, e.title) << e.stage;
    EXPECT_EQ(YellowIn(25, 72, 342, 20, &navy2) > 0, e.subtitle) << e.stage;
    EXPECT_EQ(YellowIn(0, 100, kScreenW, kScreenH - 100, &navyRest), 0);
    EXPECT_TRUE(navy1 && navy2 && navyRest) << e.stage;
  }
}

}  // namespace
