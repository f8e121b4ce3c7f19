// The controls on their own, built without the dialog manager: what they
// need from the dialog that holds them goes through the link given when
// they are registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/dialog_link.h"
#include "headless/headless.h"
#include "kernel/clock.h"
#include "user/host.h"
#include "winapi.h"

namespace zt::test {
namespace {

// What the test's stand-in for the dialog manager was told, and the group
// it names.
std::vector<HWND> focused;
// The link's callbacks capture nothing and reach the test through these two globals. They outlive
// each test, so SetUp empties them.
std::vector<HWND> group;

// Steps through the group in a circle: with {a, b}, a leads to b and b leads back to a. A control
// outside the group is its own successor, so a walk that starts there ends at once.
HWND NextInGroup(HWND, HWND control) {
  auto it = std::find(group.begin(), group.end(), control);
  if (it == group.end()) return control;
  return ++it == group.end() ? group.front() : *it;
}

// Fills the link with fixed answers that need no dialog: no 3-D look, a base unit of 4, the group
// above, and a record of each control that reports the focus.
ctl::DialogLink TestLink() {
  ctl::DialogLink link;
  link.hasThreeDLook = [](HWND) { return false; };
  link.baseUnitX = [](HWND) { return 4; };
  link.nextGroupItem = NextInGroup;
  link.controlGotFocus = [](HWND control) { focused.push_back(control); };
  return link;
}

class ControlsAloneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVirtualClock(LocalDateTime{1996, 3, 5, 9, 0, 0, 2});
    SetBackend(CreateHeadlessBackend(640, 480));
    user::InitUser();
    WNDCLASS wc{};
    // The parent has only default behaviour, so it cannot give the controls any help a dialog
    // would give; that has to come through the link.
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Holder";
    ASSERT_NE(RegisterClass(&wc), 0);
    holder = CreateWindow("Holder", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                          nullptr, nullptr);
    // The classes must be registered before Control() creates a window of them.
    ctl::RegisterControlClasses(TestLink());
    focused.clear();
    group.clear();
  }
  void TearDown() override {
    user::ShutdownUser();
    SetBackend(nullptr);
    UseSystemClock();
  }
  // The id also picks the row: id 1 lies at y 30 and id 3 at y 70. With a height of 18 the
  // controls do not overlap.
  HWND Control(const char* cls, DWORD style, int id) {
    return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10 + 20 * id, 100, 18, holder,
                        HandleFromValue<HMENU>(static_cast<WORD>(id)), nullptr, nullptr);
  }
  HWND holder = nullptr;
};

struct FocusCase {
  const char* cls;
  DWORD style;
};

class FocusReportTest : public ControlsAloneTest,
                        public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusReportTest, AControlTakingTheFocusTellsItsDialog) {
  HWND control = Control(GetParam().cls, GetParam().style, 1);
  ASSERT_NE(control, nullptr);
  SetFocus(control);
  // Stops the test when nothing was reported, because back() on an empty vector is undefined.
  ASSERT_FALSE(focused.empty());
  EXPECT_EQ(focused.back(), control);
}

INSTANTIATE_TEST_SUITE_P(Classes, FocusReportTest,
                         ::testing::Values(FocusCase{"BUTTON", BS_PUSHBUTTON},
                                           FocusCase{"BUTTON", BS_AUTOCHECKBOX},
                                           FocusCase{"EDIT", ES_AUTOHSCROLL},
                                           FocusCase{"LISTBOX", LBS_NOTIFY},
                                           FocusCase{"COMBOBOX", CBS_DROPDOWNLIST}));

// All three buttons share style and parent, so only the link can tell that the third is outside
// the group. The click walks from first to second, unchecks it, and arrives back at first.
TEST_F(ControlsAloneTest, AutoRadioButtonUnchecksTheGroupItsDialogNames) {
  HWND first = Control("BUTTON", BS_AUTORADIOBUTTON, 1);
  HWND second = Control("BUTTON", BS_AUTORADIOBUTTON, 2);
  HWND outside = Control("BUTTON", BS_AUTORADIOBUTTON, 3);
  group = {first, second};
  // BM_SETCHECK sets one button without touching the others, which lets two start out checked.
  SendMessage(second, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(outside, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(first, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(first, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(outside, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
}  // namespace zt::test
