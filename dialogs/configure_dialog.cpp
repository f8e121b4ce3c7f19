/*
 * Runs the modal settings dialog from opening to its end. On opening, the check boxes are set from
 * the settings and the stepped values are copied into configureWorking, so edits stay in the
 * dialog until OK stores both, saves and redraws the ruler. Colours and fonts are the exception:
 * they are previewed live, so Cancel has to put them back. Both buttons set answered before ending
 * the dialog, which tells the WM_DESTROY handler whether the previews still need undoing. The key
 * hook goes in at initialization and comes out on every way of ending.
 */
#include "dialogs/configure_dialog.h"

#include <cstring>

#include "data/datetext.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "dialogs/arrow_buttons.h"
#include "dialogs/configure_parts.h"
#include "dialogs/help.h"
#include "dialogs/key_hook.h"
#include "dialogs/shared.h"
#include "resources/resource_ids.h"
#include "ruler/state.h"

ConfigureWorking configureWorking;

const char dateTimeAppletCommand[] = "control.exe main.cpl date/time";
const char dateTimeAppletTitle[] = "Date & Time";
const char intlAppletCommand[] = "control.exe main.cpl international";
const char intlAppletTitle[] = "International";

namespace {

constexpr char kTemplate[] = "ConfigureDialog";
constexpr DWORD kHelpContext = 400;
// The position and size flags make SetWindowPos ignore its four zeros, so a call changes the
// stacking order and nothing else.
constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW;
// InitConfigure walks every id from the first to the last arrow, so these ids must stay
// consecutive, with no other control between them.
constexpr int kFirstArrow = IDC_CFG_START_DOWN;
constexpr int kLastArrow = IDC_CFG_REPEAT_UP;

const DialogHookKey kKeys[] = {
    {'M', IDC_CFG_DATETIME_APPLET, nullptr},
    {'O', IDC_CFG_INTL_APPLET, nullptr},
};
// The count must match the number of entries in kKeys, as the key search trusts it.
DialogKeyHook keyHook{kKeys, 2};
// OK or Cancel ended the dialog (not the program closing under it).
bool answered = false;

LRESULT CALLBACK KeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
  return FilterDialogKey(keyHook, code, wParam, lParam);
}

// A check box and the bit of a setting it stands for.
struct FlagBox {
  int id;
  int* setting;
  int bit;
};
// Boxes that share an integer use different bits of it: AlarmFlags of 0x06 checks both sound boxes
// and leaves the early flash unchecked.
const FlagBox kFlagBoxes[] = {
    {IDC_CFG_SOUND_ALARM, &AlarmFlags, 0x02}, {IDC_CFG_FLASH_EARLY, &AlarmFlags, 0x01},
    {IDC_CFG_SOUND_EARLY, &AlarmFlags, 0x04}, {IDC_CFG_CHIME_HOUR, &Chimes, 0x01},
    {IDC_CFG_CHIME_HALF, &Chimes, 0x02},      {IDC_CFG_CHIME_QUARTER, &Chimes, 0x04},
};
// Check boxes that stand for a whole setting, 0 or 1.
struct OnOffBox {
  int id;
  int* setting;
};
const OnOffBox kOnOffBoxes[] = {
    {IDC_CFG_STAY_ON_TOP, &StayOnTop},
    {IDC_CFG_RULER_DISPLAY, &ZentraverDisplay},
    {IDC_CFG_TIME_DISPLAY, &TimeDisplay},
    {IDC_CFG_DATE_DISPLAY, &DateDisplay},
};

UINT CheckOf(bool on) {
  return on ? BST_CHECKED : BST_UNCHECKED;
}

bool Checked(HWND dialog, int id) {
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void PlaceRulerInBand(HWND after) {
  SetWindowPos(rulerWindow, after, 0, 0, 0, 0, kKeepPlace);
}

// Reads the setting and not the check box, so after OK it must run once the boxes have been
// stored.
void RulerBandFromStayOnTop() {
  PlaceRulerInBand(StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST);
}

void ShowCheckBoxes(HWND dialog) {
  for (const FlagBox& box : kFlagBoxes)
    CheckDlgButton(dialog, box.id, CheckOf(*box.setting & box.bit));
  // This box is the inverse of its setting: checked means a stored 0.
  CheckDlgButton(dialog, IDC_CFG_IGNORE_MISSED, CheckOf(MissedReminderNotify == 0));
  for (const OnOffBox& box : kOnOffBoxes) CheckDlgButton(dialog, box.id, CheckOf(*box.setting));
  // Must follow the loops above, because the rule reads the date and time boxes and may check the
  // ruler box over its stored value.
  ApplyDisplayRule(dialog);
  // The setting holds the id of the chosen button itself. With any other value neither button is
  // checked, and an OK would then store the right-hand one.
  if (TimeAndDate == IDC_CFG_LEFT || TimeAndDate == IDC_CFG_RIGHT)
    CheckDlgButton(dialog, TimeAndDate, BST_CHECKED);
}

BOOL InitConfigure(HWND dialog) {
  // Neither this dialog nor the ones it opens are to lie under the ruler.
  PlaceRulerInBand(HWND_NOTOPMOST);
  // The flag outlives the dialog and is still true from the previous one, so it is cleared at
  // every open.
  answered = false;
  PlaceDialog(dialog);
  ShowCheckBoxes(dialog);
  TakeWorkingValues(dialog);
  for (int id = kFirstArrow; id <= kLastArrow; ++id) SubclassArrowButton(dialog, id);
  InstallDialogKeyHook(keyHook, dialog, KeyHookProc);
  FillChoices(dialog);
  return TRUE;
}

void StoreCheckBoxes(HWND dialog) {
  // The loop below can only add bits, so both settings start from zero; otherwise an unchecked box
  // would keep its old bit.
  AlarmFlags = 0;
  Chimes = 0;
  for (const FlagBox& box : kFlagBoxes)
    if (Checked(dialog, box.id)) *box.setting |= box.bit;
  MissedReminderNotify = Checked(dialog, IDC_CFG_IGNORE_MISSED) ? 0 : 1;
  for (const OnOffBox& box : kOnOffBoxes) *box.setting = Checked(dialog, box.id) ? 1 : 0;
  TimeAndDate = Checked(dialog, IDC_CFG_LEFT) ? IDC_CFG_LEFT : IDC_CFG_RIGHT;
}

void ApplyAndSave(HWND dialog) {
  // Set before EndDialog, so that the WM_DESTROY handler does not take the dialog for unanswered
  // and roll the colours and fonts back.
  answered = true;
  StoreCheckBoxes(dialog);
  StoreWorkingValues();
  // Without a wave device the working names were not filled on opening, so copying them would
  // overwrite the stored sound names.
  if (waveDevicePresent) std::memcpy(soundFiles, configureWorking.sounds, sizeof soundFiles);
  RemoveDialogKeyHook(keyHook);
  EndDialog(dialog, IDOK);
  // Ends the non-topmost state set at opening, now by the new StayOnTop, which is why the boxes
  // are stored first.
  RulerBandFromStayOnTop();
  SaveSettings(rulerWindow);
  // The next paint lays the date and time text out afresh.
  SetRect(&textRect, 0, 0, 1, 1);
  InvalidateRect(rulerWindow, nullptr, TRUE);
}

// The check boxes, stepped values and sound names have not touched the settings yet, so just the
// live previews and the ruler's place in the stacking order are put back.
void CancelChanges(HWND dialog) {
  answered = true;
  RemoveDialogKeyHook(keyHook);
  EndDialog(dialog, IDCANCEL);
  RestoreColoursAndFonts();
  RulerBandFromStayOnTop();
}

BOOL Command(HWND dialog, WPARAM id, LPARAM lParam) {
  switch (id) {
    case IDOK: ApplyAndSave(dialog); return TRUE;
    case IDCANCEL: CancelChanges(dialog); return TRUE;
    case IDC_HELP: ShowHelp(HELP_CONTEXT, kHelpContext); return TRUE;
    case IDC_CFG_RESET_COLOURS: AskToResetColours(dialog); return TRUE;
    case IDC_CFG_RESET_FONTS: AskToResetFonts(dialog); return TRUE;
    case IDC_CFG_RESET_SOUNDS: AskToResetSounds(dialog); return TRUE;
    // The M and O keys arrive here too, as posted commands with a zero lParam, so these two cases
    // must not depend on it.
    case IDC_CFG_DATETIME_APPLET:
      OpenControlPanel(dateTimeAppletCommand, dateTimeAppletTitle);
      return TRUE;
    case IDC_CFG_INTL_APPLET: OpenControlPanel(intlAppletCommand, intlAppletTitle); return TRUE;
    case IDC_CFG_TIME_DISPLAY:
    case IDC_CFG_DATE_DISPLAY: ApplyDisplayRule(dialog); return TRUE;
    case IDC_CFG_COLOUR_LIST:
    case IDC_CFG_FONT_LIST:
    case IDC_CFG_SOUND_LIST:
      // The notification code is in the high word of lParam. Other notifications from the combo
      // boxes are taken as handled without doing anything.
      if (HIWORD(lParam) == CBN_SELENDOK) OpenChoice(dialog, static_cast<int>(id));
      return TRUE;
    default: return FALSE;
  }
}

// Apart from the two applet buttons, every owner-drawn control of the dialog is treated as an
// arrow, with ConfigureStep as its action.
BOOL DrawItem(const DRAWITEMSTRUCT* item) {
  if (item->CtlID == IDC_CFG_DATETIME_APPLET || item->CtlID == IDC_CFG_INTL_APPLET)
    return DrawPictureButton(item);
  return DrawArrowButton(item, ConfigureArrowCell, ConfigureStep);
}

// The time format changed (the International applet's OK): the hours are
// shown in the new one.
void WinIniChange(HWND dialog, LPARAM lParam) {
  if (IntlSettingsChanged(reinterpret_cast<LPCSTR>(lParam))) ShowWorkingHours(dialog);
}

// Ended otherwise than by its buttons (the program closing under it): no
// answer, so the colours and fonts previewed go back before the settings
// are saved at the program's end.
void Destroyed() {
  // After OK or Cancel the hook is already gone; removing it again does nothing, because its
  // handle was cleared.
  RemoveDialogKeyHook(keyHook);
  arrowRepeatPhase = ArrowIdle;
  if (answered) return;
  answered = true;
  RestoreColoursAndFonts();
  RulerBandFromStayOnTop();
}

}  // namespace

void OpenControlPanel(LPCSTR commandLine, LPCSTR title) {
  // With no class name given, the title alone decides. A second press therefore raises an applet
  // that is already open instead of starting another.
  if (HWND open = FindWindow(nullptr, title)) {
    BringWindowToTop(open);
    return;
  }
  if (configureSeams.winExec) configureSeams.winExec(commandLine, SW_SHOWNORMAL);
}

INT_PTR CALLBACK ConfigureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitConfigure(dialog);
    case WM_DRAWITEM: return DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND: return Command(dialog, wParam, lParam);
    case WM_WININICHANGE: WinIniChange(dialog, lParam); return TRUE;
    // Returning FALSE after the clean-up leaves the message to the default handling as well.
    case WM_DESTROY: Destroyed(); return FALSE;
    default: return FALSE;
  }
}

int ConfigureDialog(HWND owner) {
  return DialogBox(programInstance, kTemplate, owner, ConfigureDialogProc);
}
