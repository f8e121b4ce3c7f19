// GetOpenFileName over a temporary drive: the lists filtered by the filter
// pairs, moving through the directories, the full DOS path handed back,
// the refusals of OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST, Cancel, and the
// buffer checks.
#include <cstring>
#include <fstream>

#include "commdlg_fixture.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "winapi/commdlg.h"

namespace zt::test {
namespace {

// Each pair is a label and its pattern. The NUL that the compiler adds after the last written one
// forms the empty text that ends the block.
const char kFilter[] = "Wave files (*.wav)\0*.wav\0All files (*.*)\0*.*\0";

// Reads a list box in display order, so comparing the result checks sorting as well as contents.
// Combo boxes need the CB_ messages instead.
std::vector<std::string> Entries(HWND dialog, int id) {
  std::vector<std::string> out;
  LRESULT n = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[260] = {0};
    SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

// Builds a small tree on a temporary drive D and an OPENFILENAME whose buffers live in the
// fixture. The file names mix upper and lower case, which lets the tests check case-blind sorting
// and the spelling handed back.
class FileDialogTest : public CommonDialogTest {
 protected:
  void SetUp() override {
    CommonDialogTest::SetUp();
    std::filesystem::create_directories(drive.HostPath("SOUNDS/OLD"));
    std::filesystem::create_directories(drive.HostPath("WINDOWS"));
    for (const char* f :
         {"SOUNDS/RING.WAV", "SOUNDS/bell.wav", "SOUNDS/README.TXT", "SOUNDS/OLD/GONG.WAV"})
      std::ofstream(drive.HostPath(f)) << "x";
    InitKernel();
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    // The filter index counts from 1, so this is the wave pair; 2 is the pair for all files.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrTitle = "Alarm";
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  }
  TempDrive drive{'D'};
  char file[80] = "";
  char title[20] = "";
  OPENFILENAME ofn{};
};

TEST_F(FileDialogTest, ListsFollowTheFiltersAndAFileChosenGivesItsFullPath) {
  ofn.lpstrInitialDir = "D:\\SOUNDS";
  std::vector<std::string> waves, all, dirs;
  std::string caption, dirText, drives;
  bool readOnlyShown = true;
  Drive({[&](HWND d) {
           caption = Text(d);
           waves = Entries(d, lst1);
           dirs = Entries(d, lst2);
           dirText = Text(GetDlgItem(d, stc1));
           readOnlyShown = GetDlgItem(d, chx1) != nullptr;
           LRESULT n = SendDlgItemMessage(d, cmb2, CB_GETCOUNT, 0, 0);
           for (LRESULT i = 0; i < n; ++i) {
             char t[8] = {0};
             SendDlgItemMessage(d, cmb2, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(t));
             drives += t;
           }
           // The notification is sent and not posted, so the list is already refilled when the
           // next line reads it.
           ChooseEntry(d, cmb1, "All files (*.*)", true);
           all = Entries(d, lst1);
           ChooseEntry(d, lst1, "RING.WAV", false);
         },
         [](HWND d) { PressButton(d, IDOK); }});
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(caption, "Alarm");
  // The order ignores case: by character code RING.WAV would come before bell.wav.
  EXPECT_EQ(waves, (std::vector<std::string>{"bell.wav", "RING.WAV"}));
  EXPECT_EQ(all, (std::vector<std::string>{"bell.wav", "README.TXT", "RING.WAV"}));
  // The directory list holds the path down to the current directory, starting at the root, and
  // then its subdirectories.
  EXPECT_EQ(dirs, (std::vector<std::string>{"d:\\", "SOUNDS", "OLD"}));
  EXPECT_EQ(dirText, "d:\\sounds");
  EXPECT_NE(drives.find("d:"), std::string::npos);
  EXPECT_FALSE(readOnlyShown);
  EXPECT_STREQ(file, "D:\\SOUNDS\\RING.WAV");
  EXPECT_STREQ(title, "RING.WAV");
  // "D:\\SOUNDS\\" takes 10 characters, so the name starts at offset 10; "RING." adds 5, so the
  // extension starts at 15, after the dot.
  EXPECT_EQ(ofn.nFileOffset, 10);
  EXPECT_EQ(ofn.nFileExtension, 15);
  // The index is written back as the filter last chosen in the dialog, not the one passed in.
  EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, DirectoriesAreEnteredAndLeftThroughTheList) {
  ofn.lpstrInitialDir = "D:\\SOUNDS";
  std::vector<std::string> inOld;
  Drive({[&](HWND d) {
           // Selecting comes first, because the double-click notification carries no entry and the
           // dialog must go by the current selection.
           ChooseEntry(d, lst2, "OLD", false);
           Notify(d, lst2, LBN_DBLCLK);
           inOld = Entries(d, lst1);
           SendDlgItemMessage(d, lst2, LB_SETCURSEL, 0, 0);  // the root
           Notify(d, lst2, LBN_DBLCLK);
           // After the return to the root the typed path is relative to D:\\. Were the directory
           // still SOUNDS, it would lead to SOUNDS\\sounds\\old.
           SetDlgItemText(d, edt1, "sounds\\old\\gong.wav");
         },
         [](HWND d) { PressButton(d, IDOK); }});
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(inOld, (std::vector<std::string>{"GONG.WAV"}));
  EXPECT_STREQ(file, "D:\\SOUNDS\\OLD\\GONG.WAV");  // spelled as on the disk
}

TEST_F(FileDialogTest, InitialNameWithItsDirectoryIsShownAndTakenAsItIs) {
  // The buffer is input as well as output: its directory part is dropped from the edit field, yet
  // OK must give the full path back unchanged.
  std::strcpy(file, "D:\\SOUNDS\\bell.wav");
  ofn.lpstrInitialDir = "D:\\SOUNDS";
  std::string field;
  Drive({[&](HWND d) {
    field = Text(GetDlgItem(d, edt1));
    PressButton(d, IDOK);
  }});
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(field, "bell.wav");
  EXPECT_STREQ(file, "D:\\SOUNDS\\bell.wav");
}

TEST_F(FileDialogTest, MissingFileAndMissingPathAreRefusedWithTheirMessages) {
  ofn.lpstrInitialDir = "D:\\SOUNDS";
  std::vector<std::string> boxes;
  // Runs while a message box is the active window. It notes the text and caption joined by "@",
  // then presses Return, which closes the box through its default button.
  auto answer = [&](HWND box) {
    boxes.push_back(BoxText(box) + "@" + Text(box));
    CurrentHeadless()->Type(VK_RETURN, '\r');
  };
  // PressButton does not return while the message box it caused is open, so each answer step runs
  // nested inside the step before it. Without the answer that step would stay blocked.
  Drive({[](HWND d) {
           SetDlgItemText(d, edt1, "missing.wav");
           PressButton(d, IDOK);
         },
         answer,
         [](HWND d) {
           SetDlgItemText(d, edt1, "D:\\NOWHERE\\x.wav");
           PressButton(d, IDOK);
         },
         answer, [](HWND d) { PressButton(d, IDCANCEL); }});
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("missing.wav\nFile not found."), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("@Alarm"), std::string::npos);
  EXPECT_NE(boxes[1].find("D:\\NOWHERE\nPath not found."), std::string::npos) << boxes[1];
  EXPECT_STREQ(file, "");
}

TEST_F(FileDialogTest, WithoutFileMustExistANewNameInAnExistingPathIsTaken) {
  // Dropping OFN_FILEMUSTEXIST lets a name through that is not on the disk, while its directory is
  // still checked.
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  ofn.lpstrInitialDir = "D:\\SOUNDS";
  Drive({[](HWND d) {
    SetDlgItemText(d, edt1, "new");
    PressButton(d, IDOK);
  }});
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_STREQ(file, "D:\\SOUNDS\\new");
  // The path has 10 + 3 = 13 characters, so the extension offset is 13, the position of the final
  // NUL.
  EXPECT_EQ(ofn.nFileExtension, std::strlen(file));  // no extension: the end
}

TEST_F(FileDialogTest, BufferTooSmallReportsTheSizeNeeded) {
  ofn.lpstrInitialDir = "D:\\SOUNDS";
  // The full path needs 18 characters and a NUL, 19 bytes, so 8 cannot hold it.
  ofn.nMaxFile = 8;
  Drive({[](HWND d) {
    SetDlgItemText(d, edt1, "RING.WAV");
    PressButton(d, IDOK);
  }});
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD needed;
  // On this error the first two bytes of the buffer carry the needed size as a WORD in place of
  // text. Copying the bytes avoids reading a char array through a WORD pointer.
  std::memcpy(&needed, file, sizeof needed);
  EXPECT_EQ(needed, std::strlen("D:\\SOUNDS\\RING.WAV") + 1);
}

TEST_F(FileDialogTest, BadStructuresAreRefusedWithTheirErrors) {
  OPENFILENAME wrong = ofn;
  wrong.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileName(&wrong));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  OPENFILENAME noBuffer = ofn;
  noBuffer.lpstrFile = nullptr;
  EXPECT_FALSE(GetOpenFileName(&noBuffer));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
  // This check uses ofn itself, whose lpstrFile points at this buffer. The bar is not allowed in a
  // DOS name, so the initial name is refused before a dialog opens.
  std::strcpy(file, "a|b");
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_INVALIDFILENAME));
}

}  // namespace
}  // namespace zt::test
