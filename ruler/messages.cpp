/*
 * Holds the fixed texts of the program's message boxes and shows a text with a matching beep.
 * ShowProgramMessage hands back the box's answer, so the caller chooses the buttons through type
 * and acts on the result.
 */
#include "ruler/messages.h"

#include "data/seams.h"
#include "ruler/state.h"

const char msgNoMemory[] =
    "There is insufficient free memory to start Zentraver.\n\n"
    "Try closing some other applications, then start Zentraver again.";

// The text names OK and CANCEL, so it needs a type with both buttons and a caller that tells the
// two answers apart.
const char msgNoReminderFile[] =
    "Zentraver was unable to find your reminder data file, ZENTRAVE.DAT, which should be in "
    "the same directory as ZENTRAVE.EXE.\n\n"
    "Press OK if you want to continue with no reminders, or\n\n"
    "Press CANCEL if you want to exit now so that you can restore ZENTRAVE.DAT from a backup.";

const char msgNoHelpFile[] =
    "The Help file ZENTRAVE.HLP appears to be missing. Please re-install Zentraver from your "
    "original disk, or if that fails to fix the problem, please contact your supplier or the "
    "author.\n\n"
    "See the README.TXT file for details, or write to the Zentraver team through the "
    "project's issue tracker.";

const char msgNoTimers[] = "No system timers available. Cannot start Zentraver.";

const char msgCorruptProgram[] =
    "The program file ZENTRAVE.EXE appears to be corrupt, and is therefore unable to continue "
    "running.\n\n"
    "Try re-installing the program from the distribution disk, or, failing that, please "
    "contact your supplier or the author (see the README.TXT file for details).";

int ShowProgramMessage(HWND owner, LPCSTR text, UINT type) {
  // The mask drops the button bits: MB_OKCANCEL | MB_ICONSTOP is 0x11, and 0x10 goes to the beep.
  SeamMessageBeep(type & MB_ICONMASK);
  return SeamMessageBox(owner, text, programCaption, type);
}
