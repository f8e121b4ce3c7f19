/*
 * Lets the install sequence run only after the module checksum has passed and the welcome dialog
 * has ended with IDOK. Whatever the outcome, WM_CLOSE is posted last, so the title window closes
 * after this handler has returned.
 */
#include "install/start_install.h"

#include "install/dialogs.h"
#include "install/sequence.h"
#include "install/title_window.h"
#include "winapi.h"

namespace {

constexpr const char* kCorrupted =
    "The install program has been corrupted, which means that product installation cannot be "
    "completed."
    "\r\n\r\nYour product documentation or README.TXT file will tell you how to obtain support.";

}  // namespace

void StartInstall(TitleWindow& title) {
  if (!VerifyModuleChecksum(nullptr)) {
    MessageBeep(MB_ICONHAND);
    MessageBox(title.Handle(), kCorrupted, "Installation error", MB_OK | MB_ICONHAND);
  } else {
    WelcomeDialog welcome(&title);
    if (welcome.Execute() == IDOK) RunInstallSequence(title);
  }
  PostMessage(title.Handle(), WM_CLOSE, 0, 0);
}
