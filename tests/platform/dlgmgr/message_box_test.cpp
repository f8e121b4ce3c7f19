// Message boxes: results through injected keys, the owner disabled while
// the box is up, the text wrapped with its paragraph breaks kept.
#include "dialog_fixture.h"

namespace zt::test {
namespace {

struct KeyPress {
  unsigned vk;
  unsigned ch;
};

// The timer callback is a plain function with no context argument, so the keys and the inspector
// reach it through these globals.
std::vector<KeyPress> g_keys;
std::function<void(HWND)> g_inspect;

// Runs once the box is up: looks at it, then types the keys.
void CALLBACK TypeIntoBox(HWND, UINT, UINT id, DWORD) {
  // The timer repeats until killed, and a second tick would type the keys again. A timer without a
  // window gets its id from the system, so the id has to come from the callback's argument.
  KillTimer(nullptr, id);
  HWND box = GetActiveWindow();
  // The inspector runs before the keys because they close the box.
  if (g_inspect) g_inspect(box);
  for (const KeyPress& k : g_keys) CurrentHeadless()->Type(k.vk, k.ch);
}

class MessageBoxTest : public DialogTest {
 protected:
  // MessageBox does not return until the box closes, so the timer is started first and fires from
  // within the box's own message loop. The keys given must end the box: they are typed once, and
  // nothing else here closes it.
  int Show(UINT type, std::vector<KeyPress> keys, const char* text = "Question?",
           HWND owner = nullptr) {
    g_keys = std::move(keys);
    SetTimer(nullptr, 0, 10, TypeIntoBox);
    return MessageBox(owner, text, "Zentraver", type);
  }
  void TearDown() override {
    // The inspectors capture locals of a test by reference, so none may survive into the next
    // test.
    g_inspect = nullptr;
    DialogTest::TearDown();
  }
};

struct ResultCase {
  UINT type;
  std::vector<KeyPress> keys;
  int expected;
};

class MessageBoxResultTest : public MessageBoxTest,
                             public ::testing::WithParamInterface<ResultCase> {};

TEST_P(MessageBoxResultTest, KeysGiveTheDocumentedResults) {
  EXPECT_EQ(Show(GetParam().type, GetParam().keys), GetParam().expected);
}

// Esc gives OK in a box whose sole button is OK, but Cancel where there is one. Tab and then Space
// moves from OK to Cancel and presses it, and MB_DEFBUTTON2 turns Enter from Yes into No.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxResultTest,
    ::testing::Values(ResultCase{MB_OK, {{VK_RETURN, '\r'}}, IDOK},
                      ResultCase{MB_OK | MB_ICONINFORMATION, {{VK_ESCAPE, 27}}, IDOK},
                      ResultCase{MB_OKCANCEL | MB_ICONQUESTION, {{VK_ESCAPE, 27}}, IDCANCEL},
                      ResultCase{MB_OKCANCEL, {{VK_RETURN, '\r'}}, IDOK},
                      ResultCase{MB_OKCANCEL, {{VK_TAB, '\t'}, {VK_SPACE, ' '}}, IDCANCEL},
                      ResultCase{MB_YESNO | MB_ICONQUESTION, {{VK_RETURN, '\r'}}, IDYES},
                      ResultCase{MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN, '\r'}}, IDNO},
                      ResultCase{MB_YESNO, {{'N', 'n'}}, IDNO},
                      // A box without Cancel waits for an answer: Esc does nothing.
                      ResultCase{
                          MB_YESNO | MB_ICONEXCLAMATION, {{VK_ESCAPE, 27}, {'Y', 'y'}}, IDYES},
                      ResultCase{MB_OK | MB_ICONHAND | MB_SYSTEMMODAL, {{VK_SPACE, ' '}}, IDOK}));

TEST_F(MessageBoxTest, OwnerIsDisabledMeanwhileAndNoBeepIsMade) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Owner";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND owner = CreateWindow("Owner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
  // Starts as true so that the check below fails if the inspector never runs.
  bool ownerEnabled = true;
  char caption[32] = {0};
  // Runs while Show is still blocked in this test, so the captured locals are alive.
  g_inspect = [&](HWND box) {
    ownerEnabled = IsWindowEnabled(owner);
    GetWindowText(box, caption, sizeof caption);
  };
  EXPECT_EQ(Show(MB_OKCANCEL | MB_ICONQUESTION, {{VK_ESCAPE, 27}}, "Go on?", owner), IDCANCEL);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_STREQ(caption, "Zentraver");
  EXPECT_EQ(Screen().Bells(), 0);
}

// The height of the box's text and the box's width.
struct Measured {
  int textHeight = 0;
  int width = 0;
  int lineHeight = 0;
};

// Installs an inspector that fills m, then shows the box; show returns after the box has closed,
// so m is complete by then. The inspector still refers to the local m afterwards, so it has to be
// replaced or cleared before another box is shown.
Measured MeasureBox(MessageBoxTest& test, const char* text,
                    const std::function<int(const char*)>& show) {
  (void)test;
  Measured m;
  g_inspect = [&](HWND box) {
    RECT r;
    GetWindowRect(box, &r);
    m.width = r.right - r.left;
    // If a box had several STATIC children the last one would count, so the boxes measured here
    // are plain MB_OK ones without an icon.
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[16];
      GetClassName(c, cls, sizeof cls);
      if (lstrcmpi(cls, "STATIC") != 0) continue;
      RECT t;
      GetWindowRect(c, &t);
      m.textHeight = t.bottom - t.top;
    }
    HDC dc = GetDC(nullptr);
    // The heights are compared as exact multiples of a line, which holds as long as the box draws
    // its text in this same font. The old font goes back into the DC before it is released.
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    m.lineHeight = tm.tmHeight;
  };
  show(text);
  return m;
}

TEST_F(MessageBoxTest, LongTextIsWrappedAndEmptyLinesStayParagraphBreaks) {
  auto show = [this](const char* text) { return Show(MB_OK, {{VK_RETURN, '\r'}}, text); };
  Measured one = MeasureBox(*this, "Short line.", show);
  Measured paragraphs = MeasureBox(
      *this,
      "This will exit the Zentraver application.\n\nDo you really want to go ahead and exit?",
      show);
  std::string longText;
  // Forty times five characters make 200 with no line break among them, so extra lines can come
  // from wrapping alone.
  for (int i = 0; i < 40; ++i) longText += "word ";
  Measured wrapped = MeasureBox(*this, longText.c_str(), show);
  // Zero would mean that the inspector never ran, and the comparisons below would then prove
  // nothing.
  ASSERT_GT(one.lineHeight, 0);
  EXPECT_EQ(one.textHeight, one.lineHeight);
  // Two paragraphs of one line each plus the empty line between them make three lines; dropping
  // the empty line would give two.
  EXPECT_EQ(paragraphs.textHeight, 3 * one.lineHeight);
  EXPECT_GE(wrapped.textHeight, 3 * one.lineHeight);
  EXPECT_LT(wrapped.width, kScreenW);
}

}  // namespace
}  // namespace zt::test
