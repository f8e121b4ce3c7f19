// Message-filter hooks: only the newest is called, it may pass on, and a
// nonzero answer swallows the message.
#include "user_fixture.h"

namespace zt::test {
namespace {

using HooksTest = UserTest;

// The hooks are plain functions that cannot capture, so their log and handles live here. Each call
// adds "name code message", for example "older 0 256" for a WM_KEYDOWN filtered with
// MSGF_DIALOGBOX. The log outlives a test, so a test that compares it must clear it first.
std::vector<std::string> g_calls;
HHOOK g_older = nullptr;
HHOOK g_newer = nullptr;

LRESULT CALLBACK OlderHook(int code, WPARAM, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  g_calls.push_back("older " + std::to_string(code) + " " + std::to_string(msg->message));
  // Swallows VK_HOME only, a key that NewerHook lets by, so a true result for it can only have
  // come from here.
  return msg->wParam == VK_HOME;
}

LRESULT CALLBACK NewerHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  g_calls.push_back("newer " + std::to_string(code) + " " + std::to_string(msg->message));
  // Passing on needs this hook's own handle, and the older hook's answer becomes this one's: 0 for
  // VK_NEXT, so the message is not swallowed.
  if (msg->wParam == VK_NEXT) return CallNextHookEx(g_newer, code, wParam, lParam);
  return msg->wParam == 'M';
}

TEST_F(HooksTest, OnlyTheNewestHookIsCalledAndItCanPassOn) {
  g_calls.clear();
  HTASK task = GetCurrentTask();
  g_older = SetWindowsHookEx(WH_MSGFILTER, OlderHook, nullptr, task);
  g_newer = SetWindowsHookEx(WH_MSGFILTER, NewerHook, nullptr, task);
  ASSERT_NE(g_older, nullptr);
  ASSERT_NE(g_newer, nullptr);
  MSG key{nullptr, WM_KEYDOWN, 'M', 0, 0, {}};
  EXPECT_TRUE(CallMsgFilter(&key, MSGF_DIALOGBOX));
  key.wParam = 'X';
  EXPECT_FALSE(CallMsgFilter(&key, MSGF_DIALOGBOX));
  key.wParam = VK_NEXT;
  EXPECT_FALSE(CallMsgFilter(&key, MSGF_DIALOGBOX));
  // Three filter calls leave four entries: 'M' and 'X' stop at the newer hook, and only VK_NEXT
  // goes on to the older.
  std::vector<std::string> expected{"newer 0 256", "newer 0 256", "newer 0 256", "older 0 256"};
  EXPECT_EQ(g_calls, expected);
  EXPECT_TRUE(UnhookWindowsHookEx(g_newer));
  // A handle is good for one removal; the second try fails and leaves the older hook in place, as
  // the VK_HOME call shows.
  EXPECT_FALSE(UnhookWindowsHookEx(g_newer));
  key.wParam = VK_HOME;
  EXPECT_TRUE(CallMsgFilter(&key, MSGF_DIALOGBOX));
  EXPECT_EQ(g_calls.back(), "older 0 256");
  EXPECT_TRUE(UnhookWindowsHookEx(g_older));
  EXPECT_FALSE(CallMsgFilter(&key, MSGF_DIALOGBOX));
}

TEST_F(HooksTest, OnlyMessageFilterHooksOfThisTaskAreTaken) {
  // The value 0x77 is not the running task, so the hook is refused. A null task, tried last, is
  // accepted.
  EXPECT_EQ(SetWindowsHookEx(WH_MSGFILTER, OlderHook, nullptr, HandleFromValue<HTASK>(0x77)),
            nullptr);
  EXPECT_EQ(SetWindowsHookEx(3, OlderHook, nullptr, GetCurrentTask()), nullptr);
  HHOOK h = SetWindowsHookEx(WH_MSGFILTER, OlderHook, nullptr, nullptr);
  EXPECT_NE(h, nullptr);
  EXPECT_TRUE(UnhookWindowsHookEx(h));
}

}  // namespace
}  // namespace zt::test
