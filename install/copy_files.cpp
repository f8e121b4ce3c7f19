/*
 * Installs the files of installState in table order, program files first and shared system files
 * after them, and stops at the first failure or confirmed quit. CopyFiles drives the loop,
 * InstallOne does one file and leaves its outcome in the CopyRun, where 0 means success. Cancel
 * requests travel through installState.cancelRequested, which is read after the messages have been
 * pumped. Every way out of the loop passes through FinishCopy, which undoes the set-up.
 */
#include "install/copy_files.h"

#include <cctype>
#include <string>

#include "install/install_log.h"
#include "install/install_state.h"
#include "install/status_window.h"

int (*copyFilesMessageBox)(HWND, LPCSTR, LPCSTR, UINT) = MessageBox;

namespace {

constexpr UINT kBufferLength = 256;

// The working values of one run.
struct CopyRun {
  DWORD result = 0;
  char tempName[kBufferLength] = "";
  // The version library takes this as the buffer's size and writes a length back, so InstallOne
  // resets it before each file.
  UINT tempLength = kBufferLength;
  char curDir[kBufferLength] = "";
  UINT curDirLength = kBufferLength;
  char destDir[kBufferLength] = "";
  UINT destDirLength = kBufferLength;
};

int Box(winobj::Window& owner, const std::string& text, const char* caption, UINT type) {
  // The icon bits also select the sound, so the beep matches the box.
  MessageBeep(type & MB_ICONMASK);
  return copyFilesMessageBox(owner.Handle(), text.c_str(), caption, type);
}

void LogResult(const std::string& call, const std::string& name, long result) {
  LogText("  " + call + "(" + name + "): ");
  LogNumber(result);
  LogLine("");
}

// Changes drive and directory to `dir` ("C:\ZENTRAVE\", "C:\").
void ChangeToDirectory(const std::string& dir) {
  // A path without a drive letter leaves drive and directory as they are.
  if (dir.size() < 2 || dir[1] != ':') return;
  const int letter = std::toupper(static_cast<unsigned char>(dir[0]));
  // Drives count from 0 for A, so "C:\" selects drive 2.
  if (letter < 'A' || letter > 'Z' || DosSetCurrentDrive(letter - 'A') != 0) return;
  std::string path = dir;
  // "C:\ZENTRAVE\" loses its final backslash, but "C:\" keeps it, since "C:" alone means the
  // drive's current directory.
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  if (path.size() > 2) DosChangeDir(path.c_str());
}

// File i (from 0): installs it and leaves the result, without the
// temporary-file bit, in run.result.
void InstallOne(int i, CopyRun& run) {
  const InstallState& s = installState;
  const InstallFile& file = s.files[i];
  run.tempLength = kBufferLength;
  // Program files go to the target directory whatever version is there; the files after them are
  // shared, and Windows names their place.
  if (i < s.programFiles) {
    run.result = VerInstallFile(VIFF_FORCEINSTALL, file.source.c_str(), file.target.c_str(),
                                s.sourceDir.c_str(), s.targetDir.c_str(), s.targetDir.c_str(),
                                run.tempName, &run.tempLength);
    LogResult("VerInstallFile", file.target, static_cast<long>(run.result));
  } else {
    run.curDirLength = kBufferLength;
    run.destDirLength = kBufferLength;
    // destDir receives the recommended directory and curDir the one holding an existing copy; both
    // feed the install call below. The returned flags are only logged.
    const UINT found =
        VerFindFile(VFFF_ISSHAREDFILE, file.target.c_str(), nullptr, s.targetDir.c_str(),
                    run.curDir, &run.curDirLength, run.destDir, &run.destDirLength);
    LogResult("VerFindFile", file.target, static_cast<long>(found));
    LogLine(std::string("    CurDir  = ") + run.curDir);
    LogLine(std::string("    DestDir = ") + run.destDir);
    run.result = VerInstallFile(0, file.source.c_str(), file.target.c_str(), s.sourceDir.c_str(),
                                run.destDir, run.curDir, run.tempName, &run.tempLength);
    LogResult("VerInstallFile", file.target, static_cast<long>(run.result));
    // Whatever else the service says of a shared file (a newer copy is
    // there, say) is accepted.
    run.result &= VIF_TEMPFILE;
  }
  if (run.result & VIF_TEMPFILE) {
    // targetDir is joined without a separator, so it must end in a backslash.
    const std::string path = i < s.programFiles ? s.targetDir + run.tempName
                                                : std::string(run.destDir) + "\\" + run.tempName;
    LogLine("    deleting temporary file: " + path);
    DosDeleteFile(path.c_str());
    // A leftover temporary file is no failure in itself; for a program file the remaining bits
    // decide.
    run.result &= ~static_cast<DWORD>(VIF_TEMPFILE);
  }
}

bool UserQuits(winobj::Window& owner) {
  return Box(owner,
             "Do you really want to quit the installation before it has been completed?\r\n\r\n"
             "Press Yes to quit now.\r\n\r\nPress No to complete the installation.",
             "Install", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowFailure(winobj::Window& owner, DWORD result, const std::string& target) {
  const std::string text =
      (result & VIF_OUTOFSPACE)
          ? std::string(
                "There is insufficient free space on your disk drive to complete the "
                "installation.\r\n\r\nDelete some unwanted files and then try again.")
          : "The install program was unable to install the file " + target +
                ", which means that product installation cannot be completed.\r\n\r\n"
                "Your product documentation or README.TXT file will tell you how to obtain "
                "support.";
  Box(owner, text, "Installation error", MB_OK | MB_ICONSTOP);
}

}  // namespace

// Also works without a status window, as when its creation failed. The directory changes after a
// failed run too.
bool FinishCopy(winobj::Window& owner, bool result) {
  if (statusWindow) {
    statusWindow->Destroy();
    delete statusWindow;
    statusWindow = nullptr;
  }
  EnableWindow(owner.Handle(), TRUE);
  ChangeToDirectory(installState.targetDir);
  return result;
}

bool CopyFiles(winobj::Window& owner) {
  LogLine("CopyFiles");
  statusWindow = new StatusWindow(&owner);
  if (statusWindow->Create()) {
    SetDlgItemText(statusWindow->Handle(), 101, "Installing file:");
  } else {
    // A missing status window does not end the installation; the null pointer makes the loop skip
    // the file name.
    delete statusWindow;
    statusWindow = nullptr;
  }
  // Keeps the title window from taking input while the loop pumps messages; FinishCopy enables it
  // again.
  EnableWindow(owner.Handle(), FALSE);
  CopyRun run;
  const int n = installState.programFiles + installState.systemFiles;
  for (int i = 0; i < n; ++i) {
    // Cleared for each file, so a user who answers No is not asked again until the next request.
    installState.cancelRequested = false;
    const std::string& target = installState.files[i].target;
    if (statusWindow) {
      // Painted now: the install of a file in use can take seconds, and
      // the name shown must be the file being installed.
      SetDlgItemText(statusWindow->Handle(), 102, target.c_str());
      UpdateWindow(statusWindow->Handle());
    }
    DrawProgress(i + 1, n);
    InstallOne(i, run);
    PumpStatusMessages();
    // Tested between files, never in the middle of one, and before the result, so a confirmed quit
    // shows no error box.
    if (installState.cancelRequested && UserQuits(owner)) {
      LogLine("  user asked to quit");
      return FinishCopy(owner, false);
    }
    if (run.result != 0) {
      ShowFailure(owner, run.result, target);
      return FinishCopy(owner, false);
    }
  }
  return FinishCopy(owner, true);
}
