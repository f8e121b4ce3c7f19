// The dialog key hook: each hook acts on the keys of its own dialog only,
// so a dialog opened from a hooking dialog keeps Home for its edit field.
#include <vector>

#include "dialogs/key_hook.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/state.h"

namespace {

// Kept at file level because the hook and dialog callbacks have no test object to reach; SetUp
// empties them for each test.
std::vector<int> outerCommands, innerCommands;
int pageUps = 0;

void PageUp(HWND) {
  ++pageUps;
}

// An entry gives a key, the command to post and a function to call. Home posts IDC_MAIN_TODAY,
// while Page Up has command 0 and calls PageUp.
const DialogHookKey kOuterKeys[] = {{VK_HOME, IDC_MAIN_TODAY, nullptr}, {VK_PRIOR, 0, PageUp}};
const DialogHookKey kInnerKeys[] = {{'M', 7, nullptr}};
// The number is the length of the key table and must change with it.
DialogKeyHook outerHook{kOuterKeys, 2};
DialogKeyHook innerHook{kInnerKeys, 1};

// A HOOKPROC gets no user data, so each hook needs a procedure of its own to name its
// DialogKeyHook.
LRESULT CALLBACK OuterHookProc(int code, WPARAM wParam, LPARAM lParam) {
  return FilterDialogKey(outerHook, code, wParam, lParam);
}
LRESULT CALLBACK InnerHookProc(int code, WPARAM wParam, LPARAM lParam) {
  return FilterDialogKey(innerHook, code, wParam, lParam);
}

// Records the commands posted by the hooks (no control, no notification).
INT_PTR HookedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DialogKeyHook& hook,
                     HOOKPROC proc, std::vector<int>& commands) {
  switch (message) {
    case WM_INITDIALOG: InstallDialogKeyHook(hook, dialog, proc); return TRUE;
    case WM_COMMAND:
      // Notifications from controls carry the control's window in lParam; leaving them out keeps
      // the lists to posted commands.
      if (lParam != 0) return FALSE;
      commands.push_back(static_cast<int>(wParam));
      // Command 2 is recorded before it ends the dialog, so it appears in the lists too. The hook
      // is removed while the dialog still exists.
      if (wParam == 2) {
        RemoveDialogKeyHook(hook);
        EndDialog(dialog, 2);
      }
      return TRUE;
    default: return FALSE;
  }
}

INT_PTR CALLBACK OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return HookedDialog(dialog, message, wParam, lParam, outerHook, OuterHookProc, outerCommands);
}
INT_PTR CALLBACK InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return HookedDialog(dialog, message, wParam, lParam, innerHook, InnerHookProc, innerCommands);
}

class KeyHookTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    StartWith("");
    outerCommands.clear();
    innerCommands.clear();
    pageUps = 0;
  }
  void TearDown() override {
    // Covers a test that stopped early. After a normal run command 2 has already removed both
    // hooks, so removal must accept one that is not installed.
    RemoveDialogKeyHook(outerHook);
    RemoveDialogKeyHook(innerHook);
    ProgramDialogTest::TearDown();
  }
  static std::vector<int> Without(const std::vector<int>& commands, int id) {
    std::vector<int> rest;
    for (int c : commands)
      if (c != id) rest.push_back(c);
    return rest;
  }
};

TEST_F(KeyHookTest, EachHookTakesItsOwnDialogsKeysAndPassesTheRestOn) {
  HWND edit = nullptr;
  // Each step schedules the next from inside a modal loop, and the 50 ms between them lets posted
  // commands arrive before they are checked.
  Later(50, [&] {
    Screen().Type(VK_HOME);
    Screen().Type(VK_PRIOR);
    Later(50, [&] {
      EXPECT_EQ(outerCommands, std::vector<int>{IDC_MAIN_TODAY});
      EXPECT_EQ(pageUps, 1);
      // The editor opened from it: its text field keeps Home, its own key
      // M is taken by its own hook.
      Later(50, [&] {
        HWND inner = FindDialog("Edit reminder");
        ASSERT_NE(inner, nullptr);
        edit = GetDlgItem(inner, IDC_EDIT_TEXT);
        SetWindowText(edit, "abc");
        SetFocus(edit);
        // Puts the caret at the end, after "abc", so that Home visibly moves it from 3 to 0.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
        Screen().Type(VK_HOME);
        // Page Down is in neither key table.
        Screen().Type(VK_NEXT);
        Screen().Type('M', 'm');
        // `inner` is copied because the callback that declares it has returned by the time this
        // runs; `edit` belongs to the test body and outlives both.
        Later(50, [&, inner] {
          EXPECT_EQ(LOWORD(SendMessage(edit, EM_GETSEL, 0, 0)), 0);
          EXPECT_EQ(Caption(edit), "abc");
          EXPECT_EQ(innerCommands, std::vector<int>{7});
          // Still one entry, so Home typed in the inner dialog did not reach the outer hook's
          // command.
          EXPECT_EQ(outerCommands, std::vector<int>{IDC_MAIN_TODAY});
          EXPECT_EQ(pageUps, 1);
          PostMessage(inner, WM_COMMAND, 2, 0);
        });
      });
      HWND outer = FindDialog("Zentraver");
      // Blocks until the inner dialog receives command 2; the callbacks scheduled above run in its
      // modal loop meanwhile.
      DialogBox(programInstance, "ReminderDialog", outer, InnerProc);
      // Back in the first dialog: its keys work again, M means nothing.
      Screen().Type(VK_HOME);
      Screen().Type('M', 'm');
      Later(50, [outer] {
        EXPECT_EQ(Without(outerCommands, 2), (std::vector<int>{IDC_MAIN_TODAY, IDC_MAIN_TODAY}));
        // The 7 is from the M typed in the inner dialog and the 2 from closing it; the later M
        // adds nothing.
        EXPECT_EQ(innerCommands, (std::vector<int>{7, 2}));
        PostMessage(outer, WM_COMMAND, 2, 0);
      });
    });
  });
  EXPECT_EQ(DialogBox(programInstance, "MainDialog", rulerWindow, OuterProc), 2);
  // Removing the hook must also clear its handle.
  EXPECT_EQ(outerHook.hook, nullptr);
}

}  // namespace
