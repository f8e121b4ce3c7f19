// The programs' own dialog templates, found by name in the resources linked
// into this test: every one is created with all its controls.
#include <span>

#include "dialog_fixture.h"
#include "rsrc/dialog_template.h"

namespace zt::test {
namespace {

// The names depend on which program's resources are linked in, so the macro has to match the
// resources of the build.
std::vector<std::string> TemplateNames() {
#ifdef ZT_INSTALL_TEMPLATES
  return {"WELCOME", "TELLMEMORE", "TARGET", "GROUP", "STATUS"};
#else
  return {"MainDialog",      "ReminderDialog", "PopupDialog",    "ChooseRmdrDialog",
          "ConfigureDialog", "AboutDialog",    "FirstTimeDialog"};
#endif
}

class TemplatesTest : public DialogTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TemplatesTest, DialogIsMadeByNameWithEveryControl) {
  const std::string& name = GetParam();
  HRSRC found = FindResource(nullptr, name.c_str(), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  HGLOBAL loaded = LoadResource(nullptr, found);
  auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  // Parses the same bytes separately from the dialog manager, giving the checks below something to
  // compare the real windows with. The span is bounded by the resource's size.
  auto parsed =
      rsrc::ParseDialogTemplate(std::span<const uint8_t>(bytes, SizeofResource(nullptr, found)));
  ASSERT_TRUE(parsed);
  endOnCommand = false;
  HWND dialog = CreateDialog(nullptr, name.c_str(), nullptr, Proc);
  ASSERT_NE(dialog, nullptr);
  size_t children = 0;
  // Visits direct children, so a window that a control creates inside itself does not add to the
  // count.
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    ++children;
    char cls[32];
    GetClassName(c, cls, sizeof cls);
    // Icon statics carry the icon their template names.
    if (lstrcmpi(cls, "STATIC") == 0 && (GetWindowLong(c, GWL_STYLE) & 0x0F) == SS_ICON) {
      EXPECT_NE(SendMessage(c, STM_GETICON, 0, 0), 0) << name;
    }
  }
  EXPECT_EQ(children, parsed->items.size());
  for (const rsrc::DialogItemTemplate& item : parsed->items) {
    // 0xFFFF is the id -1 as a 16-bit word. Several controls may share it, so GetDlgItem could not
    // tell them apart; they are covered by the count above.
    if (item.id == 0xFFFF) continue;
    HWND c = GetDlgItem(dialog, item.id);
    ASSERT_NE(c, nullptr) << name << " control " << item.id;
    char cls[32];
    GetClassName(c, cls, sizeof cls);
    // Class names are matched without regard to case, as window classes are.
    EXPECT_EQ(lstrcmpi(cls, item.className.c_str()), 0) << name << " control " << item.id;
  }
  char caption[64];
  GetWindowText(dialog, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), parsed->caption);
  DestroyWindow(dialog);
}

// Makes a separate test of every name, so one broken template does not hide the others.
INSTANTIATE_TEST_SUITE_P(Programs, TemplatesTest, ::testing::ValuesIn(TemplateNames()));

}  // namespace
}  // namespace zt::test
