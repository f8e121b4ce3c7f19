// The clipboard on a real display: edit controls cut, copy and paste
// through it, and the USER clipboard calls exchange text with another
// program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/clipboard.h"
#include "child_program.h"
#include "dlgmgr/host.h"
#include "user/host.h"
#include "xvfb.h"
#include "winapi.h"
#include "x11/x11_backend.h"

namespace zt::test {
namespace {

// Takes text through the display's clipboard in both directions, at two levels. Edit controls copy
// and paste by messages, with CurrentClipboard as the other party, and the USER calls trade global
// memory blocks with a second program. That program can read our text only while this one handles
// its messages, so LineOf pumps between short reads. Text returns at most 63 characters of a
// window's text.
std::string Text(HWND hwnd) {
  char text[64] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

class DisplayClipboardTest : public ::testing::Test {
 protected:
  // The backend comes first because the USER layer and the control classes are set up on top of
  // it; TearDown goes the opposite way.
  void SetUp() override {
    ASSERT_TRUE(server.running());
    SetBackend(CreateX11Backend());
    user::InitUser();
    dlg::RegisterControlClasses();
  }
  void TearDown() override {
    user::ShutdownUser();
    SetBackend(nullptr);
  }
  // The first line of `peer`, while this program answers from its loop.
  static std::string LineOf(Child& peer) {
    // After ten seconds without a line the result is empty, so a silent peer fails the comparison
    // instead of hanging the test.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string line;
    while (line.empty() && std::chrono::steady_clock::now() < end) {
      user::PumpPending();
      line = peer.ReadLine(50);
    }
    return line;
  }
  static std::string ReadClipboardText() {
    // The two placeholders let a failed comparison show whether the clipboard held no text or
    // could not be opened.
    std::string text = "(none)";
    if (!OpenClipboard(nullptr)) return "(not opened)";
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
      // The text is copied while the block is locked, since the block belongs to the clipboard and
      // must not be used after it is closed.
      text = static_cast<const char*>(GlobalLock(block));
      GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
  }
  XvfbServer server;
};

TEST_F(DisplayClipboardTest, EditCopyAndPasteGoThroughTheDisplay) {
  HWND edit = CreateWindow("EDIT", "hello world", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                           200, 24, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);

  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  SendMessage(edit, WM_COPY, 0, 0);
  std::string shared;
  ASSERT_TRUE(CurrentClipboard()->GetText(shared));
  EXPECT_EQ(shared, "hello");

  ASSERT_TRUE(CurrentClipboard()->SetText("goodbye"));
  // Selects "hello" again, so that the paste replaces it and leaves " world" in place.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit), "goodbye world");
}

TEST_F(DisplayClipboardTest, ClipboardCallsTakeAnotherProgramsTextAndGiveOurs) {
  auto owner = std::make_unique<Child>(
      std::vector<std::string>{BinaryDir() + "/station_peer", "clipset", "one\ntwo"});
  ASSERT_FALSE(owner->WaitFor("ready ", 10000).empty());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ReadClipboardText(), "one\r\ntwo");

  // Five bytes hold the four letters of "mine" and the zero that ends CF_TEXT.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 5);
  std::memcpy(GlobalLock(block), "mine", 5);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Once this succeeds the system owns the block, so the test does not free it.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  CloseClipboard();
  Child reader({BinaryDir() + "/station_peer", "clipget"});
  EXPECT_EQ(LineOf(reader), "clip mine");
}

}  // namespace
}  // namespace zt::test
