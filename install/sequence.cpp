/*
 * Runs the installation as a chain of steps, stopping at the first that fails. RunInstallSequence
 * opens the log, takes the steps in order and closes the log before it shows the outcome. The
 * steps share installState: reading the control file fills in the product and file lists that the
 * later checks use. Copying and the group step are reached through installSeams, which also brings
 * back the group's name for the success message.
 */
#include "install/sequence.h"

#include <string>

#include "install/inf_file.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/target_dialog.h"

InstallSeams installSeams;

namespace {

int Box(winobj::Window& owner, const std::string& text, const char* caption, UINT type) {
  MessageBeep(type & MB_ICONMASK);
  return MessageBox(owner.Handle(), text.c_str(), caption, type);
}

// With no function installed the step counts as done, so the chain goes on.
bool CopyFiles(winobj::Window& owner) {
  return installSeams.copyFiles ? installSeams.copyFiles(owner) : true;
}
bool SetUpPMGroup(winobj::Window& owner) {
  return installSeams.setUpPMGroup ? installSeams.setUpPMGroup(owner) : true;
}

std::string SuccessText() {
  const InstallState& s = installState;
  std::string text = "Installation has now completed successfully.\r\n\r\nTo run " + s.product;
  // With a group the text points to its icon; otherwise it names the target directory and the
  // program to look for.
  if (installSeams.groupCreated)
    text += std::string(", just double-click on the icon in the Program Manager group called ") +
            installSeams.groupName + ".";
  else
    text += ", use File Manager to display the directory listing  for " + s.targetDir +
            " then double-click on the entry for " + s.program;
  return text + "\r\n\r\nPress Yes if you would like to run " + s.product +
         " now.\r\n\r\nPress No to exit.";
}

void ShowSuccess(winobj::Window& owner) {
  // The log is kept only for an installation that did not succeed. It must already be closed when
  // it is deleted.
  DeleteInstallLog();
  if (MessageBox(owner.Handle(), SuccessText().c_str(), "Install", MB_YESNO | MB_ICONINFORMATION) ==
      IDYES)
    WinExec(InstalledProgramCommand(installState.targetDir, installState.program).c_str(),
            SW_SHOWNORMAL);
}

}  // namespace

std::string InstalledProgramCommand(const std::string& targetDir, const std::string& program) {
  const std::string path = targetDir + program;
  if (path.find_first_of(" \t") == std::string::npos) return path;
  return "\"" + path + "\"";
}

bool CloseRunningCopy(winobj::Window& owner) {
  // A running copy is recognized by a top-level window whose title equals the product name.
  HWND running = FindWindow(nullptr, installState.product.c_str());
  if (!running) return true;
  const std::string text =
      "A copy of " + installState.product +
      " appears to be running already.\r\n\r\nPress OK to close it down automatically."
      "\r\n\r\nPress Cancel to stop the installation program now.";
  if (Box(owner, text, "Install", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  // Both programs get the same message number by registering the same string. SendMessage returns
  // only when the running copy has handled it.
  if (const UINT message = RegisterWindowMessage("QEV_INSTALL_0"))
    SendMessage(running, message, 0, 0);
  return true;
}

bool CheckSourceFiles(winobj::Window& owner) {
  LogLine("CheckSourceFiles");
  const InstallState& s = installState;
  // Program and system files lie one after the other in the array, so a single loop over the sum
  // of the counts covers both.
  for (int k = 0; k < s.programFiles + s.systemFiles; ++k) {
    const std::string path = s.sourceDir + "\\" + s.files[k].source;
    OFSTRUCT of{};
    const HFILE f = OpenFile(path.c_str(), &of, OF_READ);
    if (f == HFILE_ERROR) {
      LogText("  Failed to find "), LogLine(path);
      Box(owner,
          "The file " + s.files[k].source +
              " is needed for installation, but could not be found, which means that product "
              "installation "
              "cannot be completed.\r\n\r\nYour product documentation or README.TXT file will tell "
              "you how "
              "to obtain support.",
          "Installation error", MB_OK | MB_ICONHAND);
      return false;
    }
    // Opening the file only proves that it can be read; the handle is not needed further.
    _lclose(f);
    LogText("  Found "), LogLine(path);
  }
  return true;
}

bool RunInstallSequence(winobj::Window& owner) {
  OpenInstallLog();
  // The order matters: the control file supplies the product name for CloseRunningCopy and the
  // list for CheckSourceFiles. Both come before the target check and the copying, so a missing
  // source file stops the run before anything is copied.
  const bool success = CheckInfFile(owner.Handle()) && CloseRunningCopy(owner) &&
                       CheckSourceFiles(owner) && CheckTargetDir(owner) && CopyFiles(owner) &&
                       SetUpPMGroup(owner);
  // Runs after success and failure alike, and has to come before ShowSuccess, which deletes the
  // file.
  CloseInstallLog();
  MessageBeep(0);
  if (success) {
    ShowSuccess(owner);
  } else {
    const std::string text =
        "Installation of " + installState.product +
        " has not been completed. Re-run this program when you are ready to start again.";
    MessageBox(owner.Handle(), text.c_str(), "Install", MB_OK | MB_ICONINFORMATION);
  }
  return success;
}
