// The clipboard without a display: one window opens it at a time, the
// blocks put on it are the clipboard's until it is emptied, and the calls
// that need it open fail while it is closed.
#include <cstring>
#include <string>

#include "user/host.h"
#include "user_fixture.h"

namespace zt::test {
namespace {

// Gives each test two popups that compete for the clipboard, plus helpers that run a whole open,
// act and close round, so a test meets the clipboard closed before and after them. The helpers
// check their own steps with EXPECT, so a failed step is reported and the test still goes on.
class ClipboardTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    first = Popup(0, 0, 100, 100);
    second = Popup(120, 0, 100, 100);
  }
  static HGLOBAL TextBlock(const char* text) {
    // A moveable block is a handle and not a pointer, so the text is written between GlobalLock
    // and GlobalUnlock. The size counts the closing NUL: "old" takes 4 bytes.
    HGLOBAL block =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
  }
  // Asks the handle itself, so it also works once the memory is gone. A new block that was given
  // the same handle value would read as not freed.
  static bool IsFreed(HGLOBAL block) { return (GlobalFlags(block) & GMEM_INVALID_HANDLE) != 0; }
  // Empties the clipboard for `owner` and puts `text` on it.
  static HGLOBAL PutText(HWND owner, const char* text) {
    EXPECT_TRUE(OpenClipboard(owner));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL block = TextBlock(text);
    // Success is shown by getting the same handle back. From here the block belongs to the
    // clipboard: tests may compare or probe the returned handle but must not free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    return block;
  }
  static std::string ReadText(HWND reader) {
    EXPECT_TRUE(OpenClipboard(reader));
    HANDLE block = GetClipboardData(CF_TEXT);
    // The text is copied into the string while the block is locked and the clipboard open.
    // "(none)" tells a missing format from an empty text.
    std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "(none)";
    if (block) GlobalUnlock(block);
    EXPECT_TRUE(CloseClipboard());
    return text;
  }
  HWND first = nullptr;
  HWND second = nullptr;
};

TEST_F(ClipboardTest, TextPutByOneWindowIsReadByAnotherInTheSameBlock) {
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  HGLOBAL block = PutText(first, "line one\r\nline two");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ReadText(second), "line one\r\nline two");
  ASSERT_TRUE(OpenClipboard(second));
  EXPECT_EQ(GetClipboardData(CF_TEXT), block);
  EXPECT_EQ(GetClipboardData(CF_TEXT + 1), nullptr);
  CloseClipboard();
}

TEST_F(ClipboardTest, OnlyOneWindowHasItOpenAtATime) {
  // Closing fails when nobody has it open.
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(first));
  EXPECT_FALSE(OpenClipboard(second));
  // Opening again by the window that holds it succeeds but is not counted: the single close that
  // follows is enough to let the second window in.
  EXPECT_TRUE(OpenClipboard(first));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(second));
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, CallsThatNeedItOpenFailWhileItIsClosed) {
  PutText(first, "kept");
  // The refused call leaves this block with the test, which is why it is freed at the end.
  HGLOBAL block = TextBlock("refused");
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(ReadText(second), "kept");
  GlobalFree(block);
}

TEST_F(ClipboardTest, EmptyingFreesTheBlocksAndTellsThePreviousOwner) {
  HGLOBAL block = PutText(first, "old");
  // Recording starts after the first PutText, so the count below covers only the emptying done by
  // the second window.
  Record({WM_DESTROYCLIPBOARD});
  ASSERT_TRUE(OpenClipboard(second));
  ASSERT_TRUE(EmptyClipboard());
  CloseClipboard();
  EXPECT_EQ(Count(WM_DESTROYCLIPBOARD, first), 1);
  EXPECT_TRUE(IsFreed(block));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  // The window that emptied it owns it now.
  PutText(first, "new");
  // The second window put no data on the clipboard; emptying it was enough to be told here as the
  // previous owner.
  EXPECT_EQ(Count(WM_DESTROYCLIPBOARD, second), 1);
}

TEST_F(ClipboardTest, NewDataForAFormatFreesTheOldAndOnlyGlobalBlocksAreTaken) {
  HGLOBAL old = PutText(first, "old");
  ASSERT_TRUE(OpenClipboard(first));
  // There is no EmptyClipboard in this test, so the old block can only go by being replaced. The
  // new one is allocated while the old still exists, so the two handles differ and IsFreed(old) is
  // reliable.
  HGLOBAL replacement = TextBlock("new");
  EXPECT_EQ(SetClipboardData(CF_TEXT, replacement), replacement);
  EXPECT_TRUE(IsFreed(old));
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  HGLOBAL freed = TextBlock("freed");
  GlobalFree(freed);
  // Neither the null handle nor the freed one displaces what is there: "new" is still read at the
  // end.
  EXPECT_EQ(SetClipboardData(CF_TEXT, freed), nullptr);
  CloseClipboard();
  EXPECT_EQ(ReadText(second), "new");
}

TEST_F(ClipboardTest, EndingUserClosesTheClipboardAndFreesItsBlocks) {
  HGLOBAL block = PutText(first, "gone");
  // Left open on purpose: opening for no window after the restart succeeds only if the first
  // window's hold ended with the shutdown.
  ASSERT_TRUE(OpenClipboard(first));
  user::ShutdownUser();
  user::InitUser();
  EXPECT_TRUE(IsFreed(block));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
}

}  // namespace
}  // namespace zt::test
