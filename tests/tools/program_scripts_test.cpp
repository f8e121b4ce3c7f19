// The two programs' scripts compile, and their templates say what the
// programs' dialogs need: sizes, captions, fonts, styles and the controls
// the dialog procedures address. The artwork is replaced by small stand-in
// files of the same names.
#include <gtest/gtest.h>

#include <set>

#include "compile_helpers.h"
#include "rsrc/version_info.h"
#include "temp_dir.h"
#include "winapi/styles.h"
#include "zt_version.h"

namespace {

using zt::test::TempDir;

using zt::rsrc::ResourceId;

// DS_SETFONT is part of the expected value because a FONT statement sets that bit in the template,
// and styles are compared as a whole.
constexpr uint32_t kModal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// The bits that all the controls in the tables below have in common.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// Compiles a program's script from the source tree against artwork written into `art`. The image
// is returned in memory and holds its own copy of the pictures' data, so nothing is read from
// `art` once this returns.
std::vector<uint8_t> CompileProgramScript(const char* relativePath, const TempDir& art) {
  // All six bitmaps are written for either script, though each script is tested for its own ones
  // only. Their size of 4 x 4 doesn't matter here; linked_scripts_test.cpp checks the sizes of the
  // real pictures.
  for (const char* bmp : {"RoundButtons", "CPButtons", "QZ", "TICK", "TITLE1", "TITLE2"}) {
    WriteFile(art.path() / (std::string(bmp) + ".bmp"), BitmapFile(4, 4));
  }
  WriteFile(art.path() / "CLOCK.ico", IconFile(32, 32));
  WriteFile(art.path() / "INSTALL.ico", IconFile(32, 32));
  // The script includes files from outside its own directory, so the artwork and the version
  // directory are passed as places to search.
  auto result = zt::rc::CompileScript(std::filesystem::path(ZT_SOURCE_DIR) / relativePath,
                                      {art.path(), std::filesystem::path(ZT_VERSION_DIR)});
  return zt::rc::WriteResImage(result.resources);
}

// What a whole dialog must look like. Positions and sizes are in dialog units, which scale with
// the dialog's font, not in pixels.
struct DialogCase {
  const char* name;
  uint32_t style;
  int16_t x, y, cx, cy;
  const char* caption;
  // The number of controls, including those without an id of their own, so that one added or
  // dropped in the script shows up even if no ItemCase names it.
  size_t items;
};

// One control, looked up by its dialog and id together, because an id is unique only within its
// dialog: 1016 is a radio button in ReminderDialog and a combo box in ConfigureDialog.
struct ItemCase {
  const char* dialog;
  uint16_t id;
  int16_t x, y, cx, cy;
  const char* className;
  // The complete style, compared for equality: a stray extra bit fails just as a missing one does.
  uint32_t style;
  const char* text;
};

// PopupDialog has its style spelled out because it lacks the system menu and modal frame of
// kModal. Its caption bar is there although the caption in the template is empty.
const DialogCase kClockDialogs[] = {
    {"MainDialog", kModal, 0, 0, 219, 160, "Zentraver", 21},
    {"ReminderDialog", kModal, 0, 0, 254, 195, "Edit reminder", 36},
    {"PopupDialog", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 165, 88, "", 5},
    {"ChooseRmdrDialog", kModal, 0, 0, 270, 116, "Choose reminder to edit", 4},
    {"ConfigureDialog", kModal, 0, 0, 285, 253, "Zentraver Configuration", 57},
    {"AboutDialog", kModal, 0, 0, 185, 130, "About Zentraver", 5},
    {"FirstTimeDialog", kModal, 0, 0, 283, 181, "Welcome to Zentraver!", 10},
};

// A selection of the controls, not all of them; the item counts above cover the rest. For a
// drop-down combo box the height includes the opened list, which is why 1016 in ConfigureDialog is
// 60 units high.
const ItemCase kClockItems[] = {
    {"MainDialog", 1040, 3, 6, 12, 11, "BUTTON", kChild | BS_OWNERDRAW | WS_TABSTOP, ""},
    {"MainDialog", 1052, 16, 7, 100, 8, "STATIC", kChild | SS_CENTER | WS_GROUP, ""},
    {"MainDialog", 1053, 4, 22, 20, 8, "STATIC", kChild | SS_CENTER | WS_GROUP, "Sun"},
    {"MainDialog", 1160, 4, 33, 153, 97, "STATIC", kChild | SS_BLACKFRAME, ""},
    {"MainDialog", 1117, 37, 141, 1, 10, "STATIC", kChild | SS_BLACKFRAME, ""},
    {"MainDialog", 2, 165, 6, 50, 14, "BUTTON", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, "&Close"},
    {"MainDialog", 1124, 165, 96, 50, 14, "BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP, "&Exit"},
    {"ReminderDialog", 1011, 8, 42, 238, 39, "EDIT",
     kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_TABSTOP, ""},
    {"ReminderDialog", 1031, 18, 97, 120, 13, "EDIT",
     kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, ""},
    {"ReminderDialog", 1041, 31, 24, 9, 10, "BUTTON", kChild | BS_OWNERDRAW | WS_TABSTOP, ""},
    {"ReminderDialog", 1051, 224, 104, 9, 10, "BUTTON", kChild | BS_OWNERDRAW | WS_TABSTOP, ""},
    {"ReminderDialog", 1021, 16, 144, 79, 10, "BUTTON", kChild | BS_AUTOCHECKBOX | WS_TABSTOP,
     "Sound early warning"},
    {"ReminderDialog", 1016, 114, 155, 54, 10, "BUTTON", kChild | BS_AUTORADIOBUTTON, "Mon - Fri"},
    {"ReminderDialog", 4, 194, 178, 50, 14, "BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP,
     "&Delete"},
    {"PopupDialog", 1029, 2, 2, 160, 49, "EDIT",
     kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, ""},
    {"PopupDialog", 2, 136, 72, 26, 14, "BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP, "Skip"},
    {"ChooseRmdrDialog", 1123, 4, 6, 262, 85, "LISTBOX",
     kChild | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED | LBS_USETABSTOPS | LBS_DISABLENOSCROLL |
         WS_BORDER | WS_VSCROLL | WS_TABSTOP,
     ""},
    {"ConfigureDialog", 1016, 12, 56, 90, 60, "COMBOBOX",
     kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, ""},
    {"ConfigureDialog", 1004, 14, 170, 34, 10, "BUTTON",
     kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "&Left"},
    {"ConfigureDialog", 107, 39, 207, 37, 11, "STATIC", kChild | SS_LEFT | WS_GROUP, "Date/ti&me"},
    {"ConfigureDialog", 8, 85, 201, 18, 20, "BUTTON", kChild | BS_OWNERDRAW | WS_TABSTOP, ""},
    {"ConfigureDialog", 1014, 154, 50, 120, 10, "BUTTON", kChild | BS_AUTOCHECKBOX | WS_TABSTOP,
     "&Stay on top of other windows"},
    {"ConfigureDialog", 1110, 204, 214, 69, 9, "STATIC", kChild | SS_LEFT | WS_GROUP, "seconds"},
    {"ConfigureDialog", 1124, 145, 202, 135, 26, "BUTTON", kChild | BS_GROUPBOX,
     "Alarm repeat interval"},
    {"AboutDialog", 1119, 5, 44, 176, 9, "STATIC", kChild | SS_CENTER | WS_GROUP, ""},
    {"FirstTimeDialog", 1127, 68, 144, 147, 13, "BUTTON", kChild | BS_AUTOCHECKBOX | WS_TABSTOP,
     "I don't want to see this message again"},
    {"FirstTimeDialog", 1131, 16, 98, 6, 6, "STATIC", kChild | SS_GRAYRECT, ""},
};

// Only GROUP has a caption bar, so the other four are expected to have an empty caption.
const DialogCase kInstallDialogs[] = {
    {"WELCOME", WS_POPUP | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT, 18, 70, 273, 139, "", 8},
    {"TELLMEMORE", WS_POPUP | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT, 17, 20, 282, 180, "", 8},
    {"TARGET", WS_POPUP | DS_MODALFRAME | DS_SETFONT, 75, 49, 226, 138, "", 7},
    {"GROUP", kModal, 92, 96, 194, 151, "Select Program Manager Group", 5},
    {"STATUS", WS_POPUP | WS_VISIBLE | WS_DLGFRAME | DS_SETFONT, 18, 18, 123, 75, "", 3},
};

// Id 101 stands for a button in WELCOME, an edit field in TARGET and a combo box in GROUP, so the
// dialog's name is needed to tell them apart.
const ItemCase kInstallItems[] = {
    {"WELCOME", 101, 110, 113, 54, 14, "BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP,
     "&Tell me more!"},
    {"TELLMEMORE", 1, 116, 160, 50, 14, "BUTTON", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, "&OK"},
    {"TARGET", 101, 48, 39, 130, 12, "EDIT",
     kChild | ES_AUTOHSCROLL | ES_UPPERCASE | WS_BORDER | WS_TABSTOP, ""},
    {"GROUP", 101, 8, 51, 174, 63, "COMBOBOX",
     kChild | CBS_SIMPLE | CBS_SORT | WS_VSCROLL | WS_TABSTOP, ""},
    {"STATUS", 2, 41, 54, 40, 14, "BUTTON", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, "&Cancel"},
    {"STATUS", 102, 6, 18, 111, 10, "STATIC", kChild | SS_CENTER | WS_GROUP, ""},
};

// Checks whole dialogs first and the listed controls second. The ASSERT macros need a void
// function and leave only this one, so after a failed ASSERT the remaining rows are skipped while
// the calling test goes on.
void CheckDialogs(const std::vector<uint8_t>& image, std::span<const DialogCase> dialogs,
                  std::span<const ItemCase> items) {
  for (const DialogCase& c : dialogs) {
    SCOPED_TRACE(c.name);
    auto d = DialogOf(image, c.name);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->style, c.style);
    // Comparing vectors prints all four numbers when one differs. The outer parentheses keep the
    // commas in the braces from being taken as separate macro arguments.
    EXPECT_EQ((std::vector<int>{d->x, d->y, d->cx, d->cy}),
              (std::vector<int>{c.x, c.y, c.cx, c.cy}));
    EXPECT_EQ(d->caption, c.caption);
    // Dialog units are derived from this font, so another face or size would change the size of
    // every control on the screen.
    EXPECT_EQ(d->pointSize, 8);
    EXPECT_EQ(d->faceName, "MS Sans Serif");
    EXPECT_EQ(d->items.size(), c.items);
    // Started afresh for each dialog, since different dialogs may use the same id.
    std::set<uint16_t> ids;
    for (const auto& item : d->items) {
      // Every control lies inside its dialog, no label is a tab stop, and
      // no id is given twice.
      EXPECT_LE(item.x + item.cx, d->cx) << item.id;
      // A static control doesn't take the keyboard focus. The rule covers frames and icons as well
      // as text, as they have the same class.
      if (item.className == "STATIC") {
        EXPECT_FALSE(item.style & WS_TABSTOP) << item.id;
      }
      // For example, the group box 1124 in ConfigureDialog ends at 202 + 26 = 228, within the
      // height of 253.
      EXPECT_LE(item.y + item.cy, d->cy) << item.id;
      // 0xFFFF is -1 stored in 16 bits, the usual id of a control that the program doesn't
      // address, so it may occur many times.
      if (item.id != 0xFFFF) {
        EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " twice";
      }
    }
  }
  for (const ItemCase& c : items) {
    SCOPED_TRACE(std::string(c.dialog) + " control " + std::to_string(c.id));
    auto d = DialogOf(image, c.dialog);
    ASSERT_TRUE(d.has_value());
    // Points into the items of `d`, so it is valid only within this turn of the loop.
    const zt::rsrc::DialogItemTemplate* found = nullptr;
    for (const auto& item : d->items)
      if (item.id == c.id) found = &item;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ((std::vector<int>{found->x, found->y, found->cx, found->cy}),
              (std::vector<int>{c.x, c.y, c.cx, c.cy}));
    // The parser gives a predefined class by its name in capitals, even though the template stores
    // it as a single byte.
    EXPECT_EQ(found->className, c.className);
    EXPECT_EQ(found->style, c.style);
    EXPECT_EQ(found->text.text, c.text);
  }
}

// Checks the version resource against the build's own version macros, so a new version number
// needs no change here.
void CheckVersion(const std::vector<uint8_t>& image, const char* originalName) {
  auto entries = zt::rsrc::ParseResImage(image);
  // Type 16 is RT_VERSION, and 1 is the fixed id under which a version resource is stored.
  const auto* version =
      zt::rsrc::FindEntry(*entries, ResourceId::Number(16), ResourceId::Number(1));
  ASSERT_NE(version, nullptr);
  auto info = zt::rsrc::ParseVersionInfo(version->data);
  ASSERT_TRUE(info.has_value());
  // The upper half of the file version, with the major number in the high word and the minor one
  // in the low word.
  EXPECT_EQ(info->fixed.fileVersionMS, static_cast<uint32_t>(ZT_VERSION_MS));
  ASSERT_FALSE(info->stringTables.empty());
  // Find gives a pointer that is null for a missing key, so it is asserted before the next line
  // dereferences it.
  ASSERT_NE(info->stringTables[0].Find("FileVersion"), nullptr);
  EXPECT_EQ(*info->stringTables[0].Find("FileVersion"), ZT_VERSION_TEXT);
  ASSERT_NE(info->stringTables[0].Find("OriginalFilename"), nullptr);
  EXPECT_EQ(*info->stringTables[0].Find("OriginalFilename"), originalName);
}

TEST(ProgramScripts, ClockProgram) {
  TempDir art;
  auto image = CompileProgramScript("resources/ZENTRAVE.RC", art);
  CheckDialogs(image, kClockDialogs, kClockItems);
  auto entries = zt::rsrc::ParseResImage(image);
  // Type 2 below is RT_BITMAP. The names are in capitals here but mixed in
  // linked_scripts_test.cpp, so their case must not matter to a lookup.
  for (const char* bitmap : {"ROUNDBUTTONS", "CPBUTTONS", "QZ", "TICK"}) {
    EXPECT_NE(zt::rsrc::FindEntry(*entries, ResourceId::Number(2), ResourceId::Text(bitmap)),
              nullptr)
        << bitmap;
  }
  // Type 14 is RT_GROUP_ICON, the directory that carries the icon's name; the images it refers to
  // are separate entries.
  EXPECT_NE(zt::rsrc::FindEntry(*entries, ResourceId::Number(14), ResourceId::Text("CLOCK")),
            nullptr);
  CheckVersion(image, "ZENTRAVE.EXE");
}

TEST(ProgramScripts, Installer) {
  TempDir art;
  auto image = CompileProgramScript("install/resources/INSTALL.RC", art);
  CheckDialogs(image, kInstallDialogs, kInstallItems);
  auto welcome = DialogOf(image, "WELCOME");
  // The icon is taken by its position as the fourth control, so moving statements in the WELCOME
  // dialog of the script affects this check.
  const auto& icon = welcome->items.at(3);
  EXPECT_EQ(icon.style, kChild | SS_ICON);
  // An icon control holds the icon's name or number as its text. Here it is the number 102, which
  // must be the id of the icon group looked up below.
  EXPECT_TRUE(icon.text.isOrdinal);
  EXPECT_EQ(icon.text.ordinal, 102);
  auto entries = zt::rsrc::ParseResImage(image);
  for (const char* bitmap : {"TITLE1", "TITLE2"}) {
    EXPECT_NE(zt::rsrc::FindEntry(*entries, ResourceId::Number(2), ResourceId::Text(bitmap)),
              nullptr)
        << bitmap;
  }
  EXPECT_NE(zt::rsrc::FindEntry(*entries, ResourceId::Number(14), ResourceId::Number(102)),
            nullptr);
  CheckVersion(image, "INSTALL.EXE");
}

}  // namespace
