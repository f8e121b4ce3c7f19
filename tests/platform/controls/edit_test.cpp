// Edit fields: line layout, the limit, upper case, fitting without
// auto-scroll, multi-line Enter, selection and the clipboard.
#include <cstring>
#include <string>

#include "dialog_fixture.h"
#include "controls/edit_layout.h"

namespace zt::test {
namespace {

using ctl::EditLine;

// One layout example: the text, the width in pixels, whether to wrap, and the lines expected
// without their line breaks or the blanks dropped at a wrap.
struct LayoutCase {
  const char* text;
  int width;
  bool wrap;
  std::vector<std::string> lines;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, LinesBreakAtHardBreaksAndAfterBlanks) {
  const LayoutCase& c = GetParam();
  std::string text = c.text;
  // A ruler that makes every character ten pixels wide, so a width of 70 holds exactly seven: "abc
  // def" fits and "ghi" goes to the next line.
  auto tenPixels = [](const char*, int n) { return 10 * n; };
  std::vector<EditLine> lines = ctl::LayoutEditText(text, c.width, c.wrap, tenPixels);
  std::vector<std::string> shown;
  for (const EditLine& l : lines) shown.push_back(text.substr(l.start, l.end - l.start));
  EXPECT_EQ(shown, c.lines);
  // A line's next points past the blanks or the line break that its end leaves out, so it has to
  // meet the start of the following line. Writing i + 1 < size() keeps the unsigned count from
  // wrapping when there are no lines.
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].next, lines[i + 1].start);
}

// Among the cases: blanks at a wrap belong to neither line, a word too long for the width is cut,
// a final line break opens an empty last line, a lone \n breaks like \r\n, and the width is
// ignored when wrapping is off.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest,
                         ::testing::Values(LayoutCase{"", 100, true, {""}},
                                           LayoutCase{"abc def ghi", 70, true, {"abc def", "ghi"}},
                                           LayoutCase{"abc   def", 40, true, {"abc", "def"}},
                                           LayoutCase{"abcdefghij", 50, true, {"abcde", "fghij"}},
                                           LayoutCase{"a\r\n\r\nb", 100, true, {"a", "", "b"}},
                                           LayoutCase{"ab\r\n", 100, true, {"ab", ""}},
                                           LayoutCase{
                                               "one two three", 40, false, {"one two three"}},
                                           LayoutCase{"x\ny", 100, true, {"x", "y"}}));

constexpr int kField = 100;

// The clipboard as another program sees it, through the USER calls.
void PutClipboardText(const char* text) {
  // The clipboard takes a movable global block, and CF_TEXT ends with a null, hence the extra
  // byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(strlen(text) + 1));
  strcpy(static_cast<char*>(GlobalLock(block)), text);
  GlobalUnlock(block);
  // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // From here the block belongs to the clipboard, so it is not freed here.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void EmptyTheClipboard() {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

// Returns an empty string when there is no text, and a marker when the clipboard cannot be opened,
// so the two cases look different in a failed comparison.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(not opened)";
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    // Copied into the string while the block is locked and the clipboard is open; the pointer must
    // not be used after that.
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

class EditTest : public DialogTest {
 protected:
  HWND Open(DWORD style, int width = 150, int height = 12) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, "Edit");
    t.Control("EDIT", "", kField, style | WS_BORDER | WS_TABSTOP, 4, 4, width, height)
        .Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 80, 40, 14);
    endOnCommand = false;
    dialog = Modeless(t);
    field = GetDlgItem(dialog, kField);
    // Keys go to the window with the focus, so the field gets it before a test types.
    SetFocus(field);
    return field;
  }
  // Queues a key with its character for each letter and pumps once at the end. Letter keys have
  // the code of the capital, so 'a' is sent as key 'A' with character 'a'; others use their own
  // code, so '\r' doubles as VK_RETURN.
  void Type(const std::string& s) {
    for (char ch : s) {
      unsigned vk = (ch >= 'a' && ch <= 'z') ? static_cast<unsigned>(ch - 'a' + 'A')
                                             : static_cast<unsigned>(ch);
      Screen().Type(vk, static_cast<unsigned char>(ch));
    }
    Pump(dialog);
  }
  std::string Text() {
    char buffer[512];
    GetDlgItemText(dialog, kField, buffer, sizeof buffer);
    return buffer;
  }
  size_t Notified(int code) const { return CountCommands(kField, code); }
  HWND dialog = nullptr;
  HWND field = nullptr;
};

TEST_F(EditTest, LimitStopsTypingAndPastingAndSaysSo) {
  Open(ES_AUTOHSCROLL);
  SendMessage(field, EM_LIMITTEXT, 5, 0);
  Type("abcdefg");
  EXPECT_EQ(Text(), "abcde");
  EXPECT_GE(Notified(EN_MAXTEXT), 1u);
  // Each accepted letter gives one EN_CHANGE; the refused f and g give none.
  EXPECT_EQ(Notified(EN_CHANGE), 5u);
  // Selects "de". Pasting over it leaves three characters and room for two under the limit of
  // five, so only "XY" of "XYZW" gets in. The flag is in wParam, and start and end are packed in
  // lParam.
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(3, 5));
  PutClipboardText("XYZW");
  SendMessage(field, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(), "abcXY");
}

TEST_F(EditTest, UpperCaseFieldTurnsLettersAsTheyAreTyped) {
  Open(ES_AUTOHSCROLL | ES_UPPERCASE);
  Type("c:\\zen");
  EXPECT_EQ(Text(), "C:\\ZEN");
  // Pasted text goes through the same conversion as typed text.
  PutClipboardText("ab");
  SendMessage(field, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(), "C:\\ZENAB");
}

TEST_F(EditTest, FieldWithoutAutoScrollTakesOnlyWhatFits) {
  Open(0, 20);
  Type("wwwwwwwwwwwwwwwwwwww");
  // How many letters fit depends on the font, so the test only asks for some but not all of the
  // twenty.
  std::string text = Text();
  EXPECT_GT(text.size(), 0u);
  EXPECT_LT(text.size(), 20u);
  EXPECT_GE(Notified(EN_MAXTEXT), 1u);
}

TEST_F(EditTest, MultiLineFieldWrapsWordsAndTakesEnterOnlyWithWantReturn) {
  Open(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 60, 40);
  SetWindowText(field, "one two three four five six seven eight nine ten");
  LRESULT lines = SendMessage(field, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(lines, 2);
  LRESULT second = SendMessage(field, EM_LINEINDEX, 1, 0);
  EXPECT_EQ(Text()[static_cast<size_t>(second) - 1], ' ');  // broken after a blank
  SetWindowText(field, "");
  // The Enter in the middle is stored as \r\n and, with ES_WANTRETURN, does not reach the OK
  // button.
  Type("a\rb");
  EXPECT_EQ(Text(), "a\r\nb");
  EXPECT_TRUE(CommandsFrom(IDOK).empty());
  EXPECT_EQ(SendMessage(field, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, EnterInAMultiLineFieldWithoutWantReturnIsTheDefaultButton) {
  Open(ES_MULTILINE | ES_AUTOVSCROLL, 60, 40);
  // Without ES_WANTRETURN the same key leaves the text alone and sends IDOK once.
  Type("a\r");
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(CommandsFrom(IDOK).size(), 1u);
}

TEST_F(EditTest, ShiftArrowsSelectAndClipboardKeysCopyCutPaste) {
  Open(ES_AUTOHSCROLL);
  Type("hello world");
  Screen().Type(VK_HOME);
  Screen().KeyDown(VK_SHIFT);
  for (int i = 0; i < 5; ++i) Screen().Type(VK_RIGHT);
  Screen().KeyUp(VK_SHIFT);
  Pump(dialog);
  // EM_GETSEL packs the start in the low word and the end in the high word.
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
  // Ctrl with a letter arrives as the letter's place in the alphabet: 3 for C, 22 for V, 26 for Z.
  // The character is given directly, without pressing Ctrl.
  Screen().Type('C', 3);  // Ctrl+C
  // End drops the selection; otherwise the paste would replace "hello" instead of adding a second
  // one.
  Screen().Type(VK_END);
  Screen().Type('V', 22);  // Ctrl+V
  Pump(dialog);
  EXPECT_EQ(Text(), "hello worldhello");
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 6));
  Screen().KeyDown(VK_SHIFT);
  Screen().Type(VK_DELETE);  // Shift+Del cuts
  Screen().KeyUp(VK_SHIFT);
  Pump(dialog);
  EXPECT_EQ(Text(), "worldhello");
  EXPECT_EQ(ClipboardText(), "hello ");
  // Undo brings back the text that was cut, at its old place, and leaves the earlier paste alone.
  Screen().Type('Z', 26);  // Ctrl+Z
  Pump(dialog);
  EXPECT_EQ(Text(), "hello worldhello");
}

TEST_F(EditTest, MouseDragSelectsAndDoubleClickSelectsAWord) {
  Open(ES_AUTOHSCROLL);
  SetWindowText(field, "alpha beta");
  RECT r;
  GetWindowRect(field, &r);
  int y = (r.top + r.bottom) / 2;
  Screen().MouseDown(r.left + 2, y);
  Screen().MouseMove(r.right - 2, y);
  Screen().MouseUp(r.right - 2, y);
  Pump(dialog);
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELRESULT(0, 10));
  // Lets time pass, so that the next click is not paired with the press that began the drag.
  AdvanceVirtualClock(1000);
  Screen().Click(r.left + 3, y);
  Screen().Click(r.left + 3, y);
  Pump(dialog);
  // The double-click takes the word "alpha" without the blank behind it.
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
}

TEST_F(EditTest, ReadOnlyFieldRefusesTypingButShowsText) {
  Open(ES_AUTOHSCROLL | ES_READONLY);
  SetWindowText(field, "fixed");
  Screen().Type(VK_END);
  Type("xy");
  Screen().Type(VK_BACK, 8);
  Pump(dialog);
  EXPECT_EQ(Text(), "fixed");
  EXPECT_EQ(GetWindowTextLength(field), 5);
}

TEST_F(EditTest, TabIntoAFieldSelectsAllOfIt) {
  Open(ES_AUTOHSCROLL);
  SetWindowText(field, "abc");
  // The focus first goes to the button. OK and the field are the only tab stops, so Tab wraps
  // round to the field.
  SetFocus(GetDlgItem(dialog, IDOK));
  Key(dialog, VK_TAB);
  EXPECT_EQ(GetFocus(), field);
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELRESULT(0, 3));
}

TEST_F(EditTest, PasteWithoutTextOnTheClipboardKeepsTheSelection) {
  Open(ES_AUTOHSCROLL);
  Type("keep me");
  EmptyTheClipboard();
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 4));
  SendMessage(field, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(), "keep me");
  // Seven changes come from typing the seven characters of "keep me"; an eighth would mean that
  // the paste had deleted the selection.
  EXPECT_EQ(Notified(EN_CHANGE), 7u);
}

TEST_F(EditTest, PasswordFieldKeepsItsTextOffTheClipboard) {
  Open(ES_AUTOHSCROLL | ES_PASSWORD);
  Type("secret");
  // Known text is put there first, so that a copy from the password field would show as a change.
  PutClipboardText("before");
  // An end of -1 selects everything.
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, -1));
  SendMessage(field, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), "before");
}

}  // namespace
}  // namespace zt::test
