// Owner-drawn buttons: the draw-item actions and states while the mouse or
// the space bar holds them, double-clicks, and a subclass that turns a
// double-click into a second press.
#include "dialog_fixture.h"

namespace zt::test {
namespace {

// Control id of the owner-drawn button, used to pick out its draw requests and commands.
constexpr int kArrow = 1040;

// One draw request: the action tells why the button is being drawn, the state how it should look
// afterwards.
struct Drawn {
  UINT action;
  UINT state;
  bool operator==(const Drawn& o) const { return action == o.action && state == o.state; }
};

// Lets the test library print readable values when a comparison of draw lists fails.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{action " << d.action << ", state " << d.state << "}";
}

// Puts an owner-drawn button beside a default button and records each WM_DRAWITEM for it in order,
// so the tests can compare whole sequences of draws.
class OwnerDrawTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 60, "Arrows");
    // OK comes first in the tab order, so it takes the initial focus and the arrow starts without
    // it.
    t.Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 40, 40, 14)
        .Control("BUTTON", "", kArrow, BS_OWNERDRAW | WS_TABSTOP, 60, 4, 10, 10);
    endOnCommand = false;
    handler = [this](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
      if (message != WM_DRAWITEM) return std::nullopt;
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (dis->CtlType == ODT_BUTTON && dis->CtlID == kArrow)
        drawn.push_back(Drawn{dis->itemAction, dis->itemState});
      return TRUE;
    };
    dialog = Modeless(t);
    ASSERT_NE(dialog, nullptr);
    arrow = GetDlgItem(dialog, kArrow);
    // Drops the draws made while the dialog appeared; the tests then see just those they cause.
    drawn.clear();
  }
  size_t Clicks() const { return CountCommands(kArrow, BN_CLICKED); }
  HWND dialog = nullptr;
  HWND arrow = nullptr;
  std::vector<Drawn> drawn;
};

// The press first moves the focus and then sinks the button, which gives two draws. The click is
// reported on release, so the count stays 0 until then.
TEST_F(OwnerDrawTest, MousePressAndReleaseDrawFocusThenSelection) {
  POINT p = CentreOf(arrow);
  Screen().MouseDown(p.x, p.y);
  Pump(dialog);
  EXPECT_EQ(drawn,
            (std::vector<Drawn>{{ODA_FOCUS, ODS_FOCUS}, {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
  EXPECT_EQ(Clicks(), 0u);
  drawn.clear();
  Screen().MouseUp(p.x, p.y);
  Pump(dialog);
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_SELECT, ODS_FOCUS}}));
  EXPECT_EQ(Clicks(), 1u);
}

// Moving 50 pixels aside leaves the small button. While the mouse is held, crossing its edge
// raises or sinks it again, one draw per change; the release outside draws nothing more, as the
// button is already up.
TEST_F(OwnerDrawTest, DraggingOffReleasesWithoutAClick) {
  POINT p = CentreOf(arrow);
  Screen().MouseDown(p.x, p.y);
  Screen().MouseMove(p.x + 50, p.y);
  Screen().MouseMove(p.x, p.y);
  Screen().MouseMove(p.x + 50, p.y);
  Screen().MouseUp(p.x + 50, p.y);
  Pump(dialog);
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_FOCUS, ODS_FOCUS},
                                       {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                                       {ODA_SELECT, ODS_FOCUS},
                                       {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                                       {ODA_SELECT, ODS_FOCUS}}));
  EXPECT_EQ(Clicks(), 0u);
}

TEST_F(OwnerDrawTest, SpaceBarHeldPressesOnceAndReleaseClicks) {
  SetFocus(arrow);
  Pump(dialog);
  // The focus draw is removed here, leaving the key presses to be judged alone.
  drawn.clear();
  Screen().KeyDown(VK_SPACE, ' ');
  Screen().KeyDown(VK_SPACE, ' ');  // auto-repeat while held
  Pump(dialog);
  // Two key-downs give one draw, because the button is already down at the second.
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
  Screen().KeyUp(VK_SPACE);
  Pump(dialog);
  EXPECT_EQ(drawn.back(), (Drawn{ODA_SELECT, ODS_FOCUS}));
  EXPECT_EQ(Clicks(), 1u);
}

TEST_F(OwnerDrawTest, PaintingDrawsTheWholeItemWithItsState) {
  SetFocus(arrow);
  Pump(dialog);
  drawn.clear();
  // A repaint uses ODA_DRAWENTIRE, not the actions for a change of focus or selection.
  // UpdateWindow paints at once, so no messages need pumping before the check.
  InvalidateRect(arrow, nullptr, TRUE);
  UpdateWindow(arrow);
  EXPECT_EQ(drawn, (std::vector<Drawn>{{ODA_DRAWENTIRE, ODS_FOCUS}}));
  drawn.clear();
  EnableWindow(arrow, FALSE);
  UpdateWindow(arrow);
  ASSERT_FALSE(drawn.empty());
  // Only the last draw is compared, so extra draws on the way to the disabled state do not matter.
  // The focus bit must be gone by then.
  EXPECT_EQ(drawn.back(), (Drawn{ODA_DRAWENTIRE, ODS_DISABLED}));
}

// The button's own procedure, kept so the subclass can pass messages on to it. It is global
// because a window procedure has no parameter for it.
WNDPROC g_buttonProc = nullptr;

// Passes everything on, but a double-click as a second press.
LRESULT CALLBACK DoubleClickAsPress(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CallWindowProc(g_buttonProc, hwnd, message, wParam, lParam);
}

// The second of two quick clicks arrives as a double-click message, which the button reports as
// BN_DOUBLECLICKED, so one click is counted. With the subclass in place the same pair counts as
// two.
TEST_F(OwnerDrawTest, DoubleClickIsNotAPressUnlessSubclassed) {
  POINT p = CentreOf(arrow);
  Screen().Click(p.x, p.y);
  Screen().Click(p.x, p.y);
  Pump(dialog);
  EXPECT_EQ(Clicks(), 1u);
  ASSERT_EQ(CommandsFrom(kArrow).size(), 2u);
  EXPECT_EQ(CommandsFrom(kArrow)[1].code, BN_DOUBLECLICKED);

  commands.clear();
  g_buttonProc = reinterpret_cast<WNDPROC>(
      SetWindowLong(arrow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DoubleClickAsPress)));
  // Moves the clock on so that the next click is not paired with the earlier ones as a
  // double-click.
  AdvanceVirtualClock(1000);
  Screen().Click(p.x, p.y);
  Screen().Click(p.x, p.y);
  Pump(dialog);
  EXPECT_EQ(Clicks(), 2u);
}

}  // namespace
}  // namespace zt::test
