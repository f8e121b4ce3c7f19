// The script language: every control statement with its default style,
// style expressions with | and NOT, numbers and expressions, and the
// preprocessor with a header of ids shared with C++ code.
#include <gtest/gtest.h>

#include "compile_helpers.h"
#include "temp_dir.h"
#include "winapi/styles.h"

namespace {

using zt::test::TempDir;

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// IDC_OFFSET comes to 1234 + 6 = 1240, which shows that one macro may build on another. SQUARE is
// defined but not used: a macro with parameters may stand in a shared header, and only its use in
// a script is an error.
const char kIdsHeader[] = R"(// ids shared with the C++ code
#pragma once
#define IDC_CUSTOM 1234
#define IDC_OFFSET (IDC_CUSTOM + 6)
#define SQUARE(x) ((x) * (x))
namespace ids { constexpr int kUnused = 3; }  // C++ lines are skipped
)";

const char kDialogScript[] = R"(#include "ids.h"
#include "ids.h"
#define LOCAL_STYLE (WS_TABSTOP | 0x10)
Sample DIALOG 5, 6, 200, 0x64
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Sample ""quoted"""
FONT 8, "MS Sans Serif"
CLASS "SampleClass"
BEGIN
  LTEXT "&Left", -1, 1, 2, 3, 4
  RTEXT "Right", 11, 10, 20, 30, 40
  CTEXT "Centre", 12, 1, 2, 3, 4, NOT WS_GROUP
  PUSHBUTTON "Push", 13, 1, 2, 3, 4
  DEFPUSHBUTTON "Default", 14, 1, 2, 3, 4, WS_GROUP
  CHECKBOX "Check", 15, 1, 2, 3, 4
  AUTOCHECKBOX "Auto check", 16, 1, 2, 3, 4
  RADIOBUTTON "Radio", 17, 1, 2, 3, 4
  AUTORADIOBUTTON "Auto radio", 18, 1, 2, 3, 4, NOT WS_TABSTOP
  GROUPBOX "Group", 19, 1, 2, 3, 4
  EDITTEXT 20, 1, 2, 3, 4, ES_MULTILINE | NOT WS_BORDER
  LISTBOX 21, 1, 2, 3, 4, LBS_SORT | WS_VSCROLL
  COMBOBOX 22, 1, 2, 3, 4, CBS_DROPDOWNLIST
  SCROLLBAR 23, 1, 2, 3, 4, SBS_VERT
  ICON "CLOCK", 24, 10, 20
  ICON 102, 25, 10, 20, 18, 20
  CONTROL "Custom", IDC_CUSTOM, "MyClass", 0x0F | NOT WS_VISIBLE, -1, -2, 3, 4
  CONTROL "", IDC_OFFSET, "button", BS_OWNERDRAW | LOCAL_STYLE, 1, 2, 3, 4
END
)";

struct ExpectedItem {
  const char* className;
  // Templates store the six predefined classes as the bytes 0x80 to 0x85; 0 means that the class
  // is stored by name, as for MyClass.
  uint8_t classByte;
  uint16_t id;
  uint32_t style;
  const char* text;  // null: an ordinal
};

// In the order of the statements in kDialogScript, because the two are compared by index. The id
// -1 comes back as 0xFFFF, and the class "button" as the predefined BUTTON. NOT WS_VISIBLE leaves
// the custom control with WS_CHILD and its own 0x0F.
const ExpectedItem kExpectedItems[] = {
    {"STATIC", 0x82, 0xFFFF, kChild | SS_LEFT | WS_GROUP, "&Left"},
    {"STATIC", 0x82, 11, kChild | SS_RIGHT | WS_GROUP, "Right"},
    {"STATIC", 0x82, 12, kChild | SS_CENTER, "Centre"},
    {"BUTTON", 0x80, 13, kChild | BS_PUSHBUTTON | WS_TABSTOP, "Push"},
    {"BUTTON", 0x80, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "Default"},
    {"BUTTON", 0x80, 15, kChild | BS_CHECKBOX | WS_TABSTOP, "Check"},
    {"BUTTON", 0x80, 16, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, "Auto check"},
    {"BUTTON", 0x80, 17, kChild | BS_RADIOBUTTON | WS_TABSTOP, "Radio"},
    {"BUTTON", 0x80, 18, kChild | BS_AUTORADIOBUTTON, "Auto radio"},
    {"BUTTON", 0x80, 19, kChild | BS_GROUPBOX, "Group"},
    {"EDIT", 0x81, 20, kChild | ES_MULTILINE | WS_TABSTOP, ""},
    {"LISTBOX", 0x83, 21, kChild | LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL, ""},
    {"COMBOBOX", 0x85, 22, kChild | CBS_DROPDOWNLIST | WS_TABSTOP, ""},
    {"SCROLLBAR", 0x84, 23, kChild | SBS_VERT, ""},
    {"STATIC", 0x82, 24, kChild | SS_ICON, "CLOCK"},
    {"STATIC", 0x82, 25, kChild | SS_ICON, nullptr},
    {"MyClass", 0, 1234, WS_CHILD | 0x0F, "Custom"},
    {"BUTTON", 0x80, 1240, kChild | BS_OWNERDRAW | WS_TABSTOP | 0x10, ""},
};

TEST(ScriptLanguage, DialogRoundTripsWithEveryControlStatement) {
  TempDir dir;
  WriteFile(dir.path() / "ids.h", kIdsHeader);
  // The script calls the dialog Sample; asking for it in small letters checks that case is
  // ignored.
  auto dialog = DialogOf(CompileToImage(kDialogScript, dir.path()), "sample");
  ASSERT_TRUE(dialog.has_value());
  // The STYLE line doesn't mention DS_SETFONT; the FONT statement adds it.
  EXPECT_EQ(dialog->style,
            static_cast<uint32_t>(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT));
  EXPECT_EQ(dialog->x, 5);
  EXPECT_EQ(dialog->y, 6);
  EXPECT_EQ(dialog->cx, 200);
  // Written as 0x64 in the script.
  EXPECT_EQ(dialog->cy, 100);
  EXPECT_EQ(dialog->caption, "Sample \"quoted\"");
  EXPECT_EQ(dialog->className, "SampleClass");
  EXPECT_EQ(dialog->pointSize, 8);
  EXPECT_EQ(dialog->faceName, "MS Sans Serif");
  EXPECT_FALSE(dialog->hasMenu);
  // This must be an ASSERT: the loop uses the same index for both lists and would run past the end
  // of the table if there were more items.
  ASSERT_EQ(dialog->items.size(), std::size(kExpectedItems));
  for (size_t i = 0; i < dialog->items.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& item = dialog->items[i];
    const ExpectedItem& expected = kExpectedItems[i];
    EXPECT_EQ(item.className, expected.className);
    EXPECT_EQ(item.classByte, expected.classByte);
    EXPECT_EQ(item.id, expected.id);
    EXPECT_EQ(item.style, expected.style);
    EXPECT_EQ(item.text.isOrdinal, expected.text == nullptr);
    if (expected.text) {
      EXPECT_EQ(item.text.text, expected.text);
    }
  }
  EXPECT_EQ(dialog->items[1].x, 10);
  EXPECT_EQ(dialog->items[1].cy, 40);
  // Item 15 is the ICON statement with the number 102, whose row in the table has a null text.
  EXPECT_EQ(dialog->items[15].text.ordinal, 102);
  EXPECT_EQ(dialog->items[14].cx, 0);  // ICON without a size
  // Coordinates are signed, so a control may start to the left of or above the dialog's corner.
  EXPECT_EQ(dialog->items[16].x, -1);
  EXPECT_EQ(dialog->items[16].y, -2);
}

TEST(ScriptLanguage, DefaultDialogStyleTakesACaptionBarOnlyWithACaption) {
  TempDir dir;
  auto image = CompileToImage(R"(Plain DIALOG 0, 0, 10, 10
BEGIN
END
Titled DIALOG 0, 0, 10, 10
CAPTION "Title"
BEGIN
END
Exstyled DIALOG 0, 0, 10, 10
STYLE WS_POPUP
EXSTYLE WS_EX_TOPMOST
BEGIN
  CONTROL "", 1, "STATIC", SS_LEFT, 0, 0, 1, 1, WS_EX_TRANSPARENT
END
)",
                              dir.path());
  // WS_CAPTION consists of WS_BORDER and WS_DLGFRAME, so the border alone makes no caption bar;
  // the dialog with a CAPTION gains just the WS_DLGFRAME bit.
  EXPECT_EQ(DialogOf(image, "Plain")->style,
            static_cast<uint32_t>(WS_POPUP | WS_BORDER | WS_SYSMENU));
  EXPECT_EQ(DialogOf(image, "Titled")->style,
            static_cast<uint32_t>(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION));
  auto exstyled = DialogOf(image, "Exstyled");
  EXPECT_EQ(exstyled->exStyle, static_cast<uint32_t>(WS_EX_TOPMOST));
  // The extended style is the optional value after the control's rectangle.
  EXPECT_EQ(exstyled->items.at(0).exStyle, static_cast<uint32_t>(WS_EX_TRANSPARENT));
}

// Values of an RCDATA list: a WORD per number.
std::vector<uint16_t> WordsOf(const std::vector<uint8_t>& image, const std::string& name) {
  auto entries = zt::rsrc::ParseResImage(image);
  const auto* e = zt::rsrc::FindEntry(*entries, zt::rsrc::ResourceId::Number(10),
                                      zt::rsrc::ResourceId::Text(name));
  std::vector<uint16_t> words;
  // A missing resource gives an empty list instead of a failure, which the test of conditionals
  // uses to show that a resource wasn't compiled.
  if (!e) return words;
  // The low byte comes first, so the bytes 00 40 give 0x4000. An odd last byte would be left out.
  for (size_t i = 0; i + 1 < e->data.size(); i += 2)
    words.push_back(static_cast<uint16_t>(e->data[i] | (e->data[i + 1] << 8)));
  return words;
}

TEST(ScriptLanguage, ExpressionsFollowTheOperatorsOfC) {
  TempDir dir;
  // Each value fails if an operator binds or groups wrongly: 7 - 2 - 1 is 4 from the left but 6
  // from the right, and 2 + 3 * 4 is 14, not 20. NOT 0xFFFE inverts the bits, and the low word
  // that is stored is 1. WS_TABSTOP is known here without an #include.
  auto image = CompileToImage(R"(#define BASE 0x10
Values RCDATA
BEGIN
  (2 + 3) * 4, BASE | 1, 1 << 4, ~0 & 0xFF, -1, 10 / 3, 10 % 3, 7 - 2 - 1, 2 + 3 * 4, 6 ^ 3, 0x8000 >> 15,
  3 > 2, BASE == 16 && 0, WS_TABSTOP >> 16, NOT 0xFFFE
END
)",
                              dir.path());
  EXPECT_EQ(WordsOf(image, "Values"),
            (std::vector<uint16_t>{20, 0x11, 16, 0xFF, 0xFFFF, 3, 1, 4, 14, 5, 1, 1, 0, 1, 1}));
}

TEST(ScriptLanguage, TheInterfaceUmbrellaHeaderCanBeIncluded) {
  TempDir dir;
  // The header is C++ code found through the include directory, so this also shows that the
  // compiler gets through real declarations. WS_CHILD is shifted because a WORD holds only 16
  // bits: 0x40000000 becomes 0x4000.
  auto image =
      CompileToImage(R"(#include <winapi.h>
Styles RCDATA BEGIN (WS_CHILD >> 16), (BS_OWNERDRAW), MB_ICONQUESTION END
)",
                     dir.path(), {std::filesystem::path(ZT_SOURCE_DIR) / "platform/include"});
  EXPECT_EQ(WordsOf(image, "Styles"), (std::vector<uint16_t>{0x4000, 0x0B, 0x20}));
}

TEST(ScriptLanguage, ByteOrderMarkAndWindowsLineEndsAreWhiteSpace) {
  TempDir dir;
  // The first three bytes are the UTF-8 byte order mark. The escape \xBF ends before X only
  // because X is no hexadecimal digit; a name starting with a letter from A to F would be read as
  // part of it.
  auto image = CompileToImage("\xEF\xBB\xBFX RCDATA\r\nBEGIN\r\n  1, 2\r\nEND\r\n", dir.path());
  EXPECT_EQ(WordsOf(image, "X"), (std::vector<uint16_t>{1, 2}));
}

TEST(ScriptLanguage, ConditionalsChooseWhatIsCompiled) {
  TempDir dir;
  // Once the #elif branch is taken, the #else is skipped. Wrong4 has a true #if of its own but
  // lies within a skipped block, so it must stay out, and its #endif must close only the inner
  // #if. An unknown name counts as 0 in #if, whereas in a resource it is an error.
  auto image = CompileToImage(R"(#define LEVEL 2
#define FLAG
#if LEVEL > 2
Wrong1 RCDATA BEGIN 1 END
#elif LEVEL == 2 && defined(FLAG)
Right1 RCDATA BEGIN 1 END
#else
Wrong2 RCDATA BEGIN 1 END
#endif
#ifdef MISSING
Wrong3 RCDATA BEGIN 1 END
#if 1
Wrong4 RCDATA BEGIN 1 END
#endif
#endif
#undef FLAG
#ifndef FLAG
Right2 RCDATA BEGIN 2 END
#endif
#if UNKNOWN_NAME
Wrong5 RCDATA BEGIN 1 END
#endif
)",
                              dir.path());
  EXPECT_EQ(WordsOf(image, "Right1"), std::vector<uint16_t>{1});
  EXPECT_EQ(WordsOf(image, "Right2"), std::vector<uint16_t>{2});
  // If one of these had been compiled, its list would be {1} and not empty.
  for (const char* wrong : {"Wrong1", "Wrong2", "Wrong3", "Wrong4", "Wrong5"}) {
    EXPECT_TRUE(WordsOf(image, wrong).empty()) << wrong;
  }
}

}  // namespace
