/*
 * Asks for the target directory and gets it ready for the copy. CheckTargetDir runs the dialog,
 * SetupWindow offers a default in edit 101, and Ok turns the typed text into
 * installState.targetDir, which from then on ends in a backslash. Questions then probes the disk,
 * asks about overwriting or creating, and may call CreateDir. Probing works by changing the
 * process's current directory, so Ok notes it first and puts it back afterwards. The outcome is
 * read from installState.targetChosen, not from the dialog's result.
 */
#include "install/target_dialog.h"

#include <cctype>

#include "install/dialogs.h"
#include "install/install_log.h"
#include "install/install_state.h"

namespace {

// The current directory of the current drive, as "X:\...".
std::string CurrentDirectory() {
  char dir[260] = {};
  DosGetCurrentDir(0, dir, sizeof dir);
  return dir;
}

// Changes to `path`, selecting its drive first; a bare "X:" only selects.
bool ChangeTo(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') {
    const int letter = std::toupper(static_cast<unsigned char>(path[0]));
    // Drives are numbered from 0 here, so "c:" becomes 'C' and then drive 2.
    if (letter < 'A' || letter > 'Z' || DosSetCurrentDrive(letter - 'A') != 0) return false;
    if (path.size() == 2) return true;
  }
  return DosChangeDir(path.c_str()) == 0;
}

// Whether `path` is a directory, found by changing to it; the current drive
// and directory are changed back, so that a relative path that follows is
// taken from where it was typed (the probe of SUB must not put SUB\NEW
// below SUB).
bool DirectoryExists(const std::string& path) {
  const std::string before = CurrentDirectory();
  const bool exists = ChangeTo(path);
  if (exists) ChangeTo(before);
  return exists;
}

// Tests for a file by opening it to read and closing it at once; one that cannot be opened counts
// as absent.
bool FileOpens(const std::string& path) {
  OFSTRUCT of{};
  const HFILE f = OpenFile(path.c_str(), &of, OF_READ);
  if (f == HFILE_ERROR) return false;
  _lclose(f);
  return true;
}

int Ask(HWND owner, const std::string& text, const char* caption, UINT type) {
  MessageBeep(type & MB_ICONMASK);
  return MessageBox(owner, text.c_str(), caption, type);
}

}  // namespace

// Works upwards until a directory exists, then makes the missing ones on the way back. For
// "C:\A\B" with neither present it probes C:\A\B, C:\A and "C:", where the bare drive counts as
// existing once it can be selected; then it makes C:\A and C:\A\B. The first error stops the rest
// and is returned.
int CreateDir(const std::string& path) {
  if (DirectoryExists(path)) return 0;
  const size_t slash = path.rfind('\\');
  int r = slash == std::string::npos ? 0 : CreateDir(path.substr(0, slash));
  if (r == 0) r = DosMakeDir(path.c_str());
  return r;
}

std::string DefaultTargetDir(const std::string& product) {
  // "Installer2" gives "C:\INSTALLE"; a shorter name is used whole.
  std::string dir = "C:\\" + product.substr(0, 8);
  for (char& c : dir)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return dir;
}

void TargetDialog::SetupWindow() {
  PlaceBelowTitles(Handle());
  SetDlgItemText(Handle(), 101, DefaultTargetDir(installState.product).c_str());
}

// `directoryPath` is the target without its final backslash, except for a drive root. True means
// only that the user agreed: a failed creation also returns true, with the error in *resultCode.
bool TargetDialog::Questions(const std::string& directoryPath, int* resultCode) {
  const std::string& target = installState.targetDir;
  *resultCode = 0;
  if (DirectoryExists(directoryPath)) {
    for (int k = 0; k < installState.programFiles; ++k) {
      // The first file found is enough to ask, and the answer settles the question for all of
      // them.
      if (!FileOpens(target + installState.files[k].target)) continue;
      const std::string text =
          "The directory you have selected already contains at least some of the files for " +
          installState.product +
          ".\r\n\r\nPress OK if you want to go ahead and replace the existing files.\r\n\r\n"
          "Press Cancel if you want to go back and choose another directory.";
      return Ask(Handle(), text, "Install", MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    }
    return true;
  }
  const std::string text = "The directory " + target +
                           " does not exist. The install program can create it if you wish.\r\n\r\n"
                           "Press Yes if you want to create the directory.\r\n\r\n"
                           "Press No if you want to go back and choose another directory.";
  if (Ask(Handle(), text, "Install", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  *resultCode = CreateDir(directoryPath);
  return true;
}

void TargetDialog::Ok() {
  char text[kMaxInfText + 1] = {};
  GetDlgItemText(Handle(), 101, text, sizeof text);
  std::string& target = installState.targetDir;
  target = text;
  if (target.empty() || target.back() != '\\') {
    target += '\\';
    SetDlgItemText(Handle(), 101, target.c_str());
  }
  // "C:\APPS\" is probed as "C:\APPS", but "C:\" keeps its backslash, because ChangeTo would take
  // "C:" as a mere drive selection.
  const bool driveRoot = target.size() == 3 && target[1] == ':';
  const std::string directoryPath = driveRoot ? target : target.substr(0, target.size() - 1);
  const std::string remembered = CurrentDirectory();
  int resultCode = 0;
  const bool goOn = Questions(directoryPath, &resultCode);
  ChangeTo(remembered);
  if (!goOn) return;
  LogText("  Chose "), LogText(target), LogText("  CreateDir: "), LogNumber(resultCode),
      LogLine("");
  if (resultCode != 0) {
    Ask(Handle(),
        "The install program was not able to create the directory " + target +
            "\r\n\r\nPlease check that you have specified a valid disk letter, and that the syntax "
            "is correct.",
        "Installation error", MB_OK | MB_ICONHAND);
    // Returning without End keeps the dialog open for another try.
    return;
  }
  installState.targetChosen = true;
  End(IDOK);
}

bool CheckTargetDir(winobj::Window& owner) {
  LogLine("CheckTargetDir");
  TargetDialog dialog(&owner);
  dialog.Execute();
  return installState.targetChosen;
}
