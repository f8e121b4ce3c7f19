/*
 * Passes help requests to the help engine's seam, turning the main dialog's context into the index
 * and noting that help was requested.
 */
#include "dialogs/help.h"

#include "data/reminders.h"
#include "ruler/state.h"

HelpSeams helpSeams;

BOOL ShowHelp(UINT command, DWORD data) {
  if (command == HELP_CONTEXT && data == IndexHelpContext) {
    command = HELP_INDEX;
    data = 0;
  }
  const BOOL handed =
      helpSeams.winHelp ? helpSeams.winHelp(rulerWindow, helpFilePath, command, data) : FALSE;
  helpUsed = TRUE;
  return handed;
}
