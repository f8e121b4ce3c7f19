// WinHelp without a display: there is no window station, so no help
// engine of another program can be reached, and nothing is started.
#include "user_fixture.h"

namespace zt::test {
namespace {

int requestsSeen = 0;

LRESULT CALLBACK EngineLookalike(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= 0xC000) ++requestsSeen;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(UserTest, WithoutADisplayWinHelpHandsNothingOver) {
  // A window of this program with the engine's class is not the engine.
  WNDCLASS cls{};
  cls.lpfnWndProc = EngineLookalike;
  cls.lpszClassName = "ZtHelpEngine";
  ASSERT_NE(RegisterClass(&cls), 0);
  ASSERT_NE(
      CreateWindow("ZtHelpEngine", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  HWND owner = Popup(0, 0, 50, 50);
  requestsSeen = 0;
  EXPECT_FALSE(WinHelp(owner, "C:\\ZENTRAVE\\ZENTRAVE.HLP", HELP_CONTEXT, 200));
  EXPECT_FALSE(WinHelpKey(owner, "C:\\ZENTRAVE\\ZENTRAVE.HLP", "alarm"));
  EXPECT_FALSE(WinHelp(owner, "C:\\ZENTRAVE\\ZENTRAVE.HLP", HELP_QUIT, 0));
  EXPECT_EQ(requestsSeen, 0);
}

}  // namespace
}  // namespace zt::test
