/*
 * Passes each call on to the function held in one shared table, read afresh at every call, so an
 * entry may be filled or replaced between calls. With an empty entry, only the file name still
 * does real work, through GetModuleFileName.
 */
#include "ruler/seams.h"

RulerSeams rulerSeams;

int SeamMainDialog(HWND owner) {
  return rulerSeams.mainDialog ? rulerSeams.mainDialog(owner) : 0;
}

int SeamChooseReminderDialog(HWND owner) {
  return rulerSeams.chooseReminderDialog ? rulerSeams.chooseReminderDialog(owner) : 0;
}

void SeamShowHelp(UINT command, DWORD data) {
  if (rulerSeams.showHelp) rulerSeams.showHelp(command, data);
}

void SeamFirstTimeDialog(HWND owner) {
  if (rulerSeams.firstTimeDialog) rulerSeams.firstTimeDialog(owner);
}

BOOL SeamProgramFileIntact() {
  return rulerSeams.programFileIntact ? rulerSeams.programFileIntact() : TRUE;
}

int SeamProgramFileName(HINSTANCE instance, LPSTR buffer, int size) {
  return rulerSeams.programFileName ? rulerSeams.programFileName(instance, buffer, size)
                                    : GetModuleFileName(instance, buffer, size);
}
