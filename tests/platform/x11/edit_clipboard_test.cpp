// Edit controls cut, copy and paste through the display's clipboard, so
// text moves between programs.
#include <gtest/gtest.h>

#include <string>

#include "backend/clipboard.h"
#include "test_support.h"
#include "winapi.h"
#include "x11/x11_backend.h"

namespace zt::test {
namespace {

std::string Text(HWND hwnd) {
  char text[64] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

TEST(EditClipboard, CopyAndPasteGoThroughTheDisplay) {
  XvfbServer server;
  ASSERT_TRUE(server.running());
  SetBackend(CreateX11Backend());
  user::InitUser();
  dlg::RegisterControlClasses();
  HWND edit = CreateWindow("EDIT", "hello world", WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                           200, 24, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);

  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  SendMessage(edit, WM_COPY, 0, 0);
  std::string shared;
  ASSERT_TRUE(CurrentClipboard()->GetText(shared));
  EXPECT_EQ(shared, "hello");

  ASSERT_TRUE(CurrentClipboard()->SetText("goodbye"));
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit), "goodbye world");

  user::ShutdownUser();
  SetBackend(nullptr);
}

}  // namespace
}  // namespace zt::test
