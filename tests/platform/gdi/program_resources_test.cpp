// LoadBitmap and LoadIcon find the running program's own resources without
// anyone wiring a loader.
#include <gtest/gtest.h>

#include "winapi.h"

namespace {

TEST(ProgramResources, BitmapsAndIconsLoadByName) {
  HBITMAP bitmap = LoadBitmap(nullptr, "arrowbuttons");
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 192);
  EXPECT_EQ(info.bmHeight, 18);
  DeleteObject(bitmap);

  EXPECT_NE(LoadIcon(nullptr, "Clock"), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, "NoSuchPicture"), nullptr);
}

}  // namespace
