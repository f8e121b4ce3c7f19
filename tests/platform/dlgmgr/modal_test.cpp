// The modal loop: the owner is disabled while it runs, every message goes
// past the message-filter hook, EndDialog's result comes back.
#include "dialog_fixture.h"
#include "user/host.h"

namespace zt::test {
namespace {

class ModalTest : public DialogTest {
 protected:
  // GoogleTest makes a new fixture object for each test, so the controls are added once to a fresh
  // template. The edit comes first to be the first tab stop, OK is the default for Enter, and
  // Cancel answers Esc.
  void SetUp() override {
    DialogTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    ASSERT_NE(RegisterClass(&wc), 0);
    owner = CreateWindow("Owner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                         nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    t.Control("EDIT", "", 10, WS_BORDER | WS_TABSTOP, 4, 4, 80, 12)
        .Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 30, 40, 14)
        .Control("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP, 50, 30, 40, 14);
  }
  // Blocks until the dialog ends, so a test has to arrange the ending beforehand, through onInit,
  // handler or input queued from them.
  int Run() { return DialogBoxIndirectParam(nullptr, t.data(), owner, Proc, 0); }

  HWND owner = nullptr;
  TemplateBuilder t{WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 100, 50, "Modal"};
};

// A hook procedure gets no context argument, so what it records and whether it swallows Esc are
// kept in globals that the tests set before hooking.
std::vector<MSG> g_filtered;
bool g_swallowEscape = false;

// Records a copy of the message first and decides afterwards, so a swallowed key is still in the
// list. A nonzero result tells the dialog loop that the message has been dealt with and must not
// go further.
LRESULT CALLBACK Filter(int code, WPARAM, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_DIALOGBOX) g_filtered.push_back(*msg);
  return g_swallowEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}

TEST_F(ModalTest, OwnerIsDisabledWhileRunningAndHookSeesEveryMessage) {
  bool ownerEnabledInside = true;
  HWND dialog = nullptr;
  onInit = [&](HWND d) {
    dialog = d;
    ownerEnabledInside = IsWindowEnabled(owner);
    // The key is queued during set-up and read once the modal loop runs, which is how it comes
    // past the hook.
    Screen().Type(VK_ESCAPE);
  };
  g_filtered.clear();
  g_swallowEscape = false;
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, Filter, nullptr, GetCurrentTask());
  EXPECT_EQ(Run(), IDCANCEL);
  UnhookWindowsHookEx(hook);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // The window must be gone by the time the call returns, not merely hidden.
  EXPECT_FALSE(IsWindow(dialog));
  bool sawEscape = false;
  for (const MSG& m : g_filtered) sawEscape |= m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE;
  EXPECT_TRUE(sawEscape);
}

TEST_F(ModalTest, HookCanSwallowKeysOfTheDialog) {
  onInit = [&](HWND) {
    Screen().Type(VK_ESCAPE);
    Screen().Type(VK_RETURN);
  };
  g_filtered.clear();
  g_swallowEscape = true;
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, Filter, nullptr, GetCurrentTask());
  // Esc comes first in the queue and would give IDCANCEL if it got through; IDOK shows that it was
  // dropped and that Enter was still handled.
  EXPECT_EQ(Run(), IDOK);
  UnhookWindowsHookEx(hook);
  g_swallowEscape = false;
}

TEST_F(ModalTest, AnOwnerDisabledBeforeStaysDisabled) {
  EnableWindow(owner, FALSE);
  onInit = [&](HWND) { Screen().Type(VK_RETURN); };
  EXPECT_EQ(Run(), IDOK);
  // The loop may re-enable an owner that it disabled itself, but not one that was disabled before
  // the call.
  EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, EndDialogDuringSetUpReturnsAtOnce) {
  bool shown = false;
  // The template has no WS_VISIBLE, so the dialog is still hidden at this point and has to be
  // destroyed without ever being shown.
  onInit = [](HWND d) { EndDialog(d, 77); };
  handler = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_SHOWWINDOW && wParam) shown = true;
    return std::nullopt;
  };
  EXPECT_EQ(Run(), 77);
  EXPECT_FALSE(shown);
}

TEST_F(ModalTest, QuitEndsTheLoopAndStaysPending) {
  onInit = [](HWND) { PostQuitMessage(3); };
  Run();
  int code = 0;
  // The modal loop is nested in the program's own loop, which must also see the quit. If the inner
  // loop used it up, the outer one would keep running. The exit code has to survive as well.
  EXPECT_TRUE(user::QuitPending(&code));
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, CloseButtonOfTheCaptionGivesCancel) {
  // Posted rather than sent, so the close is handled by the modal loop after set-up has finished.
  onInit = [](HWND d) { PostMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0); };
  EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(ModalTest, DialogProcedureSeesTheParameterAndTheFirstTabStop) {
  LPARAM seen = 0;
  HWND firstTab = nullptr;
  handler = [&](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message != WM_INITDIALOG) return std::nullopt;
    seen = lParam;
    firstTab = reinterpret_cast<HWND>(wParam);
    EXPECT_EQ(firstTab, GetDlgItem(d, 10));
    EndDialog(d, 1);
    return TRUE;
  };
  // Called directly because Run passes 0 as the parameter.
  DialogBoxIndirectParam(nullptr, t.data(), owner, Proc, 0x1234);
  EXPECT_EQ(seen, 0x1234);
}

HWND g_focusSeen = nullptr;

// Fires from inside the modal loop, once set-up is over. The focus is noted before EndDialog,
// since closing the dialog may move it.
void CALLBACK NoteFocusAndEnd(HWND dialog, UINT, UINT id, DWORD) {
  KillTimer(dialog, id);
  g_focusSeen = GetFocus();
  EndDialog(dialog, IDOK);
}

TEST_F(ModalTest, FocusGivenAwayDuringSetUpStaysAway) {
  HWND other = CreateWindow("Owner", "other", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, nullptr,
                            nullptr, nullptr, nullptr);
  // FALSE from WM_INITDIALOG tells the dialog manager to leave the focus where the procedure put
  // it.
  initResult = FALSE;
  onInit = [other](HWND d) {
    // Showing the dialog activates it and would take the focus back, so this comes before
    // SetFocus.
    ShowWindow(d, SW_SHOWNORMAL);
    SetFocus(other);
    SetTimer(d, 5, 100, NoteFocusAndEnd);
  };
  g_focusSeen = nullptr;
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(g_focusSeen, other);
}

TEST_F(ModalTest, MissingTemplatesAndUnknownClassesFail) {
  EXPECT_EQ(DialogBox(nullptr, "NoSuchDialog", owner, Proc), -1);
  EXPECT_EQ(DialogBoxIndirect(nullptr, nullptr, owner, Proc), -1);
  // A failed call must not leave the owner disabled, as no dialog would be there to enable it
  // again.
  EXPECT_TRUE(IsWindowEnabled(owner));
  TemplateBuilder bad(WS_POPUP, 0, 0, 50, 50, "bad");
  // The template itself is well formed; creation fails at the control, whose class is not
  // registered.
  bad.Control("NoSuchClass", "", 5, 0, 0, 0, 10, 10);
  EXPECT_EQ(DialogBoxIndirect(nullptr, bad.data(), owner, Proc), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, TemplateFontSetsTheDialogUnits) {
  int clientWidth = 0, baseX = 0;
  onInit = [&](HWND d) {
    RECT r;
    GetClientRect(d, &r);
    clientWidth = r.right;
    auto font = reinterpret_cast<HFONT>(SendMessage(d, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The average width of the 52 letters, rounded to the nearest pixel. A width of 390 gives 390
    // / 26 = 15, and (15 + 1) / 2 = 8 for the true 7.5.
    baseX = (size.cx / 26 + 1) / 2;
    EndDialog(d, 1);
  };
  Run();
  EXPECT_GT(baseX, 0);
  // Four horizontal dialog units make one base width, so with a base of 7 the template's 100 units
  // become 175 pixels.
  EXPECT_EQ(clientWidth, MulDiv(100, baseX, 4));
}

}  // namespace
}  // namespace zt::test
