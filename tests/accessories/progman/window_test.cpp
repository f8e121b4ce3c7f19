// Program Manager's window: the groups and items shown, an item started
// with Enter or a double-click in its directory, and Delete asking first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialog_fixture.h"
#include "dlgmgr/host.h"
#include "execute.h"
#include "groups.h"
#include "headless_pump.h"
#include "host_files.h"
#include "kernel/host.h"
#include "temp_dir.h"
#include "temp_drive.h"
#include "window.h"

namespace fs = std::filesystem;

namespace {

// The tests operate Program Manager's window through messages and direct calls to ItemKey, then
// look at the groups in memory, the list box and drive C:. The question asked before a deletion
// holds up the call that raised it, so a timer has to type the reply meanwhile. This is the key it
// types, and it must be set before the timer starts.
unsigned answerKey = 0;
void CALLBACK AnswerBox(HWND, UINT, UINT id, DWORD) {
  // The timer would otherwise fire again and type the key a second time.
  KillTimer(nullptr, id);
  zt::CurrentHeadless()->Type(answerKey, answerKey);
}

class ProgManWindowTest : public zt::test::DialogTest {
 protected:
  zt::test::TempDrive driveC{'C'};
  zt::test::TempDir home;
  HWND window = nullptr;

  void SetUp() override {
    DialogTest::SetUp();
    setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    zt::InitKernel();
    fs::create_directories(driveC.HostPath("TOOLS/WORK"));
    // A program that leaves a mark in its working directory.
    zt::test::WriteHostFile(driveC.HostPath("TOOLS/MARK.EXE"), "#!/bin/sh\ntouch started\n");
    // The script needs the execute permission to be started as a program.
    fs::permissions(driveC.HostPath("TOOLS/MARK.EXE"), fs::perms::owner_all);
    pmGroups.clear();
    executeState = ExecuteState{};
    // Tools is created last and is therefore the current group, so the item lands in pmGroups[1]
    // and Main stays empty.
    ASSERT_TRUE(
        ExecuteCommands("[CreateGroup(\"Main\")][CreateGroup(\"Tools\")]"
                        "[AddItem(\"C:\\TOOLS\\MARK.EXE\",\"Mark\",,,,,\"C:\\TOOLS\\WORK\")]"));
    zt::dlg::RegisterControlClasses();
    window = CreateProgManWindow(nullptr);
    ASSERT_NE(window, nullptr);
    zt::headless::PumpUntilIdle();
  }
  void TearDown() override {
    // The window is null if SetUp stopped before creating it.
    if (IsWindow(window)) DestroyWindow(window);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    DialogTest::TearDown();
  }
  bool Started() {
    // The program runs in a process of its own, so its mark may take a while to appear. The loop
    // looks up to 200 times, 10 ms apart, which is about two seconds.
    for (int i = 0; i < 200 && !fs::exists(driveC.HostPath("TOOLS/WORK/started")); ++i)
      usleep(10 * 1000);
    return fs::exists(driveC.HostPath("TOOLS/WORK/started"));
  }
};

TEST_F(ProgManWindowTest, ShowsTheCurrentGroupsItemsAndStartsOneWithEnterOrDoubleClick) {
  HWND items = ItemList();
  ASSERT_EQ(SendMessage(items, LB_GETCOUNT, 0, 0), 1);
  char title[32] = {};
  SendMessage(items, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(title));
  EXPECT_STREQ(title, "Mark");
  SendMessage(items, LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(ItemKey(window, VK_RETURN));
  EXPECT_TRUE(Started()) << "started in its own directory";
  // The mark of the first start has to go, or the check after the double-click would pass without
  // a second start.
  fs::remove(driveC.HostPath("TOOLS/WORK/started"));
  // Sends the notification a list box gives its parent, with the list's handle in the low word and
  // the code in the high word.
  SendMessage(window, WM_COMMAND, 2, MAKELPARAM(HandleValue(items), LBN_DBLCLK));
  EXPECT_TRUE(Started());
  // False tells the caller that the key was not used.
  EXPECT_FALSE(ItemKey(window, VK_SPACE));
}

TEST_F(ProgManWindowTest, DeleteAsksAndNoKeepsTheItem) {
  SendMessage(ItemList(), LB_SETCURSEL, 0, 0);
  answerKey = 'N';
  // Started before the key is sent, because ItemKey does not return until the question has been
  // answered.
  SetTimer(nullptr, 0, 10, AnswerBox);
  ItemKey(window, VK_DELETE);
  EXPECT_EQ(pmGroups[1].items.size(), 1u);
  answerKey = 'Y';
  SetTimer(nullptr, 0, 10, AnswerBox);
  ItemKey(window, VK_DELETE);
  EXPECT_TRUE(pmGroups[1].items.empty());
  EXPECT_EQ(SendMessage(ItemList(), LB_GETCOUNT, 0, 0), 0);
  // Tools was the second group created, so its file is GROUP002.GRP; the deletion must reach the
  // disk as well as the list.
  const std::string file = zt::test::ReadHostFile(driveC.HostPath("WINDOWS/GROUP002.GRP"));
  EXPECT_NE(file.find("Count=0"), std::string::npos) << file;
}

}  // namespace
