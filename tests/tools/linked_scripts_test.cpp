// The programs' scripts as the build links them, with the generated
// artwork: every template and picture is found through the interface, and
// the pictures have the sizes and colour depths the programs draw with.
// Built twice: with ZT_CLOCK_SCRIPT for ZENTRAVE.RC, without for INSTALL.RC.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rsrc/dialog_template.h"
#include "winapi/resource.h"

namespace {

std::span<const uint8_t> Data(LPCSTR name, LPCSTR type) {
  HRSRC found = FindResource(nullptr, name, type);
  if (!found) return {};
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
  return {bytes, SizeofResource(nullptr, found)};
}

int32_t Le32(std::span<const uint8_t> b, size_t at) {
  return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                              (static_cast<uint32_t>(b[at + 3]) << 24));
}

struct Picture {
  const char* name;
  int width, height, bitsPerPixel;
};

void ExpectDialogs(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto bytes = Data(name, RT_DIALOG);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(zt::rsrc::ParseDialogTemplate(bytes).has_value());
  }
}

void ExpectPictures(std::initializer_list<Picture> pictures) {
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    auto dib = Data(p.name, RT_BITMAP);
    ASSERT_GE(dib.size(), 40u);
    EXPECT_EQ(Le32(dib, 4), p.width);
    EXPECT_EQ(Le32(dib, 8), p.height);
    EXPECT_EQ(dib[14], p.bitsPerPixel);
  }
}

// The icon group names a 32 x 32 image of 16 colours that is there.
void ExpectIcon(LPCSTR name) {
  auto group = Data(name, RT_GROUP_ICON);
  ASSERT_GE(group.size(), 20u);
  EXPECT_EQ(group[6], 32);
  EXPECT_EQ(group[7], 32);
  EXPECT_EQ(group[12], 4);
  uint16_t imageId = static_cast<uint16_t>(group[18] | (group[19] << 8));
  EXPECT_FALSE(Data(MAKEINTRESOURCE(imageId), RT_ICON).empty());
}

#ifdef ZT_CLOCK_SCRIPT
TEST(LinkedScript, ClockProgram) {
  ExpectDialogs({"MainDialog", "ReminderDialog", "PopupDialog", "ChooseRmdrDialog",
                 "ConfigureDialog", "AboutDialog", "FirstTimeDialog"});
  ExpectPictures({{"RoundButtons", 192, 18, 4},
                  {"CPButtons", 128, 32, 4},
                  {"QZ", 126, 28, 4},
                  {"TICK", 11, 14, 4}});
  ExpectIcon("CLOCK");
  EXPECT_FALSE(Data(MAKEINTRESOURCE(1), RT_VERSION).empty());
}
#else
TEST(LinkedScript, Installer) {
  ExpectDialogs({"WELCOME", "TELLMEMORE", "TARGET", "GROUP", "STATUS"});
  ExpectPictures({{"TITLE1", 235, 52, 1}, {"TITLE2", 342, 20, 1}});
  ExpectIcon(MAKEINTRESOURCE(102));
  EXPECT_FALSE(Data(MAKEINTRESOURCE(1), RT_VERSION).empty());
}
#endif

}  // namespace
