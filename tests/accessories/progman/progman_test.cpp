// Program Manager's groups on drive C: and in the desktop's menu, carried
// out from command texts; and the installer's group step talking to the
// real server over DDE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialog_fixture.h"
#include "execute.h"
#include "group_step_setup.h"
#include "groups.h"
#include "headless_pump.h"
#include "host_files.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/pm_group.h"
#include "install/title_window.h"
#include "kernel/host.h"
#include "server.h"
#include "shell/desktop_format.h"
#include "temp_dir.h"
#include "temp_drive.h"

namespace fs = std::filesystem;

namespace {

// Runs command texts through ExecuteCommands and compares what they leave in three places: the
// groups in memory, the files on drive C: and the desktop's entries. The fixture gives each test a
// temporary drive and home directory, and resets the global groups and execute state. The first
// tests call the command and request functions directly. The last one puts the server behind a
// real window and lets the installer's group step reach it by messages.
class ProgManTest : public zt::test::DialogTest {
 protected:
  zt::test::TempDrive driveC{'C'};
  zt::test::TempDir home;

  void SetUp() override {
    DialogTest::SetUp();
    // Both variables must point into the temporary home before a command runs, or the entries
    // would land in the menu and autostart of the user running the tests.
    setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    zt::InitKernel();
    fs::create_directories(driveC.HostPath("ZENTRAVE"));
    // A program with an icon resource: the installer itself.
    fs::copy_file(ZT_PROGRAM_WITH_ICON, driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE"));
    // These globals outlive a test. Without the reset, a group left by one test would still be
    // current in the next, and an AddItem that has to fail for lack of a group could succeed.
    pmGroups.clear();
    executeState = ExecuteState{};
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    DialogTest::TearDown();
  }
  fs::path Data(const std::string& rest) const { return home.path() / "data" / rest; }
  fs::path Config(const std::string& rest) const { return home.path() / "config" / rest; }
  // The id joins the hash of the group to the hash of the title, so the same title in two groups
  // gives two different files.
  std::string EntryId(const std::string& group, const std::string& title) const {
    return "zentraver-pm-" + zt::shell::NameHash(group) + "-" + zt::shell::NameHash(title);
  }
  std::string Ini() { return zt::test::ReadHostFile(driveC.HostPath("WINDOWS/PROGMAN.INI")); }
};

// ReplaceItem comes before AddItem and has to succeed even when there is no such item yet, as on a
// first installation. On a second run it removes the old item, so that AddItem does not leave two.
constexpr const char* kInstallCommands =
    "[CreateGroup(\"Startup\")][ShowGroup(\"Startup\",1)][ReplaceItem(\"Zentraver\")]"
    "[AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",\"Zentraver\")]";

TEST_F(ProgManTest, TheInstallersCommandsKeepTheGroupOnDriveCAndInTheMenu) {
  // Program Manager started by an installer has the installer's disk as A:.
  zt::test::TempDir disk;
  zt::test::DriveMapping diskA{'A', disk.path()};
  ASSERT_TRUE(ExecuteCommands(kInstallCommands));
  EXPECT_EQ(Ini(), "[Groups]\r\nGroup1=C:\\WINDOWS\\GROUP001.GRP\r\n");
  const std::string group = zt::test::ReadHostFile(driveC.HostPath("WINDOWS/GROUP001.GRP"));
  EXPECT_NE(group.find("Name=Startup\r\nCount=1\r\n[Item1]\r\nTitle=Zentraver\r\n"
                       "Command=C:\\ZENTRAVE\\ZENTRAVE.EXE\r\n"),
            std::string::npos)
      << group;
  // Read back as a new start would.
  LoadGroups();
  // One group was already in memory before LoadGroups, so a size of 1 also shows that loading
  // replaces the list instead of adding to it.
  ASSERT_EQ(pmGroups.size(), 1u);
  ASSERT_EQ(pmGroups[0].items.size(), 1u);
  EXPECT_EQ(pmGroups[0].items[0].command, "C:\\ZENTRAVE\\ZENTRAVE.EXE");

  const std::string id = EntryId("Startup", "Zentraver");
  const std::string entry = zt::test::ReadHostFile(Data("applications/" + id + ".desktop"));
  const std::string program = driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE").string();
  EXPECT_NE(entry.find("Name=Zentraver\n"), std::string::npos) << entry;
  // The command goes through env, which hands the program its drive mapping when the desktop
  // starts it outside Program Manager.
  EXPECT_NE(entry.find("Exec=\"env\" \"ZT_DRIVE_C="), std::string::npos) << entry;
  EXPECT_EQ(entry.find("ZT_DRIVE_A"), std::string::npos) << "the disk is not in the drive later";
  // The quotes before the path show that the program is a word of its own, and the line break
  // after it that no further word follows.
  EXPECT_NE(entry.find("\" \"" + program + "\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Icon=" + id + "\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(Data("icons/hicolor/32x32/apps/" + id + ".png")));
  // The group is called Startup, so its item is also written to autostart, with the same text as
  // the menu entry.
  EXPECT_EQ(zt::test::ReadHostFile(Config("autostart/" + id + ".desktop")), entry);
  EXPECT_TRUE(fs::exists(Config("menus/applications-merged/zentraver-pm-" +
                                zt::shell::NameHash("Startup") + ".menu")));
}

TEST_F(ProgManTest, ReplacingAndDeletingRemoveOnlyTheirOwnEntries) {
  ASSERT_TRUE(ExecuteCommands(kInstallCommands));
  // An entry of that very name that Program Manager did not write.
  const std::string foreignId = EntryId("Startup", "Other");
  // The file takes the exact name that an item called "Other" in Startup would get, so the AddItem
  // below collides with it.
  zt::test::WriteHostFile(Data("applications/" + foreignId + ".desktop"),
                          "[Desktop Entry]\nName=Mine\n");
  EXPECT_TRUE(ExecuteCommands(kInstallCommands));  // once again: replaced, not doubled
  EXPECT_EQ(pmGroups[0].items.size(), 1u);
  // The item joins the group; the foreign entry is not overwritten.
  EXPECT_TRUE(ExecuteCommands("[AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",\"Other\")]"));
  EXPECT_EQ(zt::test::ReadHostFile(Data("applications/" + foreignId + ".desktop")),
            "[Desktop Entry]\nName=Mine\n");
  // DeleteItem names no group; it works on the current one, which is still Startup from the
  // install commands.
  EXPECT_TRUE(ExecuteCommands("[DeleteItem(\"Zentraver\")]"));
  const std::string id = EntryId("Startup", "Zentraver");
  EXPECT_FALSE(fs::exists(Data("applications/" + id + ".desktop")));
  EXPECT_FALSE(fs::exists(Config("autostart/" + id + ".desktop")));
  EXPECT_TRUE(ExecuteCommands("[DeleteGroup(\"Startup\")]"));
  // The section header stays when the last group has gone.
  EXPECT_EQ(Ini(), "[Groups]\r\n");
  EXPECT_FALSE(fs::exists(driveC.HostPath("WINDOWS/GROUP001.GRP")));
  // The deleted group still held the item "Other", whose id leads to this file. Deleting by name
  // alone would have removed it.
  EXPECT_EQ(zt::test::ReadHostFile(Data("applications/" + foreignId + ".desktop")),
            "[Desktop Entry]\nName=Mine\n");
}

TEST_F(ProgManTest, CommandsThatCannotBeCarriedOutFail) {
  for (const char* text : {"[AddItem(\"C:\\X.EXE\")]",  // no group yet
                           "[ShowGroup(\"Nowhere\",1)]", "[DeleteGroup(\"Nowhere\")]",
                           "[Format(\"C:\")]", "[CreateGroup(\"\")]"})
    EXPECT_FALSE(ExecuteCommands(text)) << text;
  // With a group now open, the DeleteItem below fails because of the missing item and not because
  // of a missing group.
  ASSERT_TRUE(ExecuteCommands("[CreateGroup(\"Main\")]"));
  EXPECT_FALSE(ExecuteCommands("[DeleteItem(\"None\")]"));
  EXPECT_TRUE(ExecuteCommands("[CreateGroup(\"MAIN\")]"));  // opened, not made twice
  EXPECT_EQ(pmGroups.size(), 1u);
}

TEST_F(ProgManTest, RequestsGiveGroupNamesAndAGroupsItems) {
  // The item goes to Games, the group created last. It has no title, so its file name without the
  // extension is used: ZENTRAVE.EXE becomes "ZENTRAVE".
  ASSERT_TRUE(
      ExecuteCommands("[CreateGroup(\"Main\")][CreateGroup(\"Games\")]"
                      "[AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\")]"));
  std::string text;
  ASSERT_TRUE(RequestText("PROGMAN", text));
  EXPECT_EQ(text, "Main\r\nGames\r\n");
  ASSERT_TRUE(RequestText("groups", text));
  // The string still held the same answer from the request before, so this also shows that
  // RequestText overwrites its output instead of appending.
  EXPECT_EQ(text, "Main\r\nGames\r\n");
  ASSERT_TRUE(RequestText("Games", text));
  // The first line gives the group's name and its number of items, and then one line follows for
  // the item. Its empty fields keep their commas.
  EXPECT_EQ(text, "\"Games\",1\r\n\"ZENTRAVE\",\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",,,0\r\n");
  EXPECT_FALSE(RequestText("Nowhere", text));
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // HandleProgManServer returns true for a message it has dealt with; anything else gets the
  // default handling.
  if (HandleProgManServer(hwnd, message, wParam, lParam)) return 0;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ProgManTest, TheInstallerSetsUpItsGroupThroughTheServer) {
  // These two groups are what the installer must find when it asks the server, hence the count of
  // 2 and their order in the log below.
  ASSERT_TRUE(ExecuteCommands("[CreateGroup(\"Main\")][CreateGroup(\"Startup\")]"));
  WNDCLASS wc{};
  wc.lpfnWndProc = ServerProc;
  wc.lpszClassName = "ServerUnderTest";
  RegisterClass(&wc);
  // The window has no parent, so it is a top-level window and a broadcast reaches it.
  ASSERT_TRUE(CreateWindow("ServerUnderTest", "Program Manager", WS_POPUP, 0, 0, 10, 10, nullptr,
                           nullptr, nullptr, nullptr));
  TitleWindow title{[](TitleWindow&) {}};
  ASSERT_TRUE(title.Create());
  // A failure to write the log fails the test here, rather than showing up later as missing log
  // text.
  installLogFailed = [](int) { FAIL() << "log failed"; };
  zt::test::ReadyForGroupStep(zt::test::SayYes, zt::test::ChooseTheProduct);
  OpenInstallLog();
  EXPECT_TRUE(SetUpPMGroup(title));
  CloseInstallLog();
  const std::string log = zt::test::ReadHostFile(driveC.HostPath("Install.LOG"));
  EXPECT_NE(log.find("  GetPMGroups: OK\r\n  PM groups: 2\r\n  group 0: Main\r\n"
                     "  group 1: Startup\r\n"),
            std::string::npos)
      << log;
  for (const char* ok : {"[CreateGroup(\"Zentraver\")]: OK", "[ShowGroup(\"Zentraver\",1)]: OK",
                         "[ReplaceItem(\"Zentraver\")]: OK",
                         "[AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",\"Zentraver\")]: OK"})
    EXPECT_NE(log.find(ok), std::string::npos) << ok << "\n" << log;
  EXPECT_TRUE(pmGroupState.groupCreated);
  // Main and Startup come first, so the installer's new group is the third, at index 2.
  ASSERT_EQ(pmGroups.size(), 3u);
  EXPECT_EQ(pmGroups[2].items.size(), 1u);
  EXPECT_TRUE(fs::exists(Data("applications/" + EntryId("Zentraver", "Zentraver") + ".desktop")));
}

}  // namespace
