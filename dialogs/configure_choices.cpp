// The configure dialog's colour, font and sound slots: the combo boxes,
// the system dialogs each choice opens, the three "Reset" buttons, and
// the Control Panel picture buttons.
#include <cstring>

#include "data/reminders.h"
#include "dialogs/configure_dialog.h"
#include "dialogs/configure_parts.h"
#include "resources/resource_ids.h"
#include "ruler/drawing.h"
#include "ruler/messages.h"
#include "ruler/state.h"

ConfigureSeams configureSeams;

namespace {

constexpr int kCustomColours = 16;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kColourBits = 0x00FFFFFF;
constexpr char kWaveFilter[] = "Wave files (*.wav)\0*.wav\0All files (*.*)\0*.*\0";
constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kFontFlags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;

constexpr char kResetColours[] =
    "This will reset all the colours to their default settings.\n\n"
    "Are you sure you want to reset the colours?";
constexpr char kResetFonts[] =
    "This will reset all the fonts to their default settings.\n\n"
    "Are you sure you want to reset the fonts?";
constexpr char kResetSounds[] =
    "This will reset all the sounds to the default beep.\n\n"
    "Are you sure you want to reset the sounds?";

constexpr int kPictureCell = 32;
constexpr int kPressedCells = 2;

void InvalidateRuler() {
  InvalidateRect(rulerWindow, nullptr, TRUE);
}

void ColoursChanged() {
  UpdateColourObjects(TRUE, TRUE, TRUE);
  InvalidateRuler();
}

void FontsChanged() {
  UpdateFonts(TRUE, TRUE);
  InvalidateRuler();
}

void AddNames(HWND dialog, int comboId, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    SendDlgItemMessage(dialog, comboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
  SendDlgItemMessage(dialog, comboId, CB_SETCURSEL, 0, 0);
}

void FillSounds(HWND dialog) {
  if (!waveDevicePresent) {
    EnableWindow(GetDlgItem(dialog, IDC_CFG_SOUND_LIST), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_CFG_RESET_SOUNDS), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_CFG_SOUNDS_GROUP), FALSE);
    return;
  }
  AddNames(dialog, IDC_CFG_SOUND_LIST, soundKeys, SoundSlotCount);
  std::memcpy(configureWorking.sounds, soundFiles, sizeof configureWorking.sounds);
}

// The record kept in the slot; the face name cut to what the slot holds.
FontDescription DescriptionOf(const LOGFONT& lf) {
  FontDescription d{};
  d.lfHeight = static_cast<int16_t>(lf.lfHeight);
  d.lfWidth = static_cast<int16_t>(lf.lfWidth);
  d.lfEscapement = static_cast<int16_t>(lf.lfEscapement);
  d.lfOrientation = static_cast<int16_t>(lf.lfOrientation);
  d.lfWeight = static_cast<int16_t>(lf.lfWeight);
  d.lfItalic = lf.lfItalic;
  d.lfUnderline = lf.lfUnderline;
  d.lfStrikeOut = lf.lfStrikeOut;
  d.lfCharSet = lf.lfCharSet;
  d.lfOutPrecision = lf.lfOutPrecision;
  d.lfClipPrecision = lf.lfClipPrecision;
  d.lfQuality = lf.lfQuality;
  d.lfPitchAndFamily = lf.lfPitchAndFamily;
  lstrcpyn(d.lfFaceName, lf.lfFaceName, sizeof d.lfFaceName);
  return d;
}

// The custom colours offered are the ten slots and six whites, made
// afresh each time: what the user does to them is not kept.
void ChooseSlotColour(HWND dialog, int slot) {
  COLORREF custom[kCustomColours];
  for (int i = 0; i < kCustomColours; ++i) custom[i] = i < ColourSlotCount ? colours[i] : kWhite;
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = dialog;
  cc.rgbResult = colours[slot];
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;
  if (!configureSeams.chooseColor || !configureSeams.chooseColor(&cc)) return;
  colours[slot] = cc.rgbResult & kColourBits;
  ColoursChanged();
}

// Each font's text colour is a colour slot of its own.
void ChooseSlotFont(HWND dialog, int slot) {
  const int textColour = slot == RulerFont ? RulerTextColour : DateTimeTextColour;
  LOGFONT lf = LogFontOf(fonts[slot]);
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = dialog;
  cf.lpLogFont = &lf;
  cf.Flags = kFontFlags;
  cf.rgbColors = colours[textColour];
  if (!configureSeams.chooseFont || !configureSeams.chooseFont(&cf)) return;
  fonts[slot] = DescriptionOf(lf);
  colours[textColour] = cf.rgbColors & kColourBits;
  FontsChanged();
}

// The initial directory: the name up to its last backslash, or the whole
// name when it has none.
void InitialDirectory(LPCSTR name, LPSTR dir) {
  lstrcpyn(dir, name, SoundNameSize);
  if (char* cut = std::strrchr(dir, '\\')) *cut = '\0';
}

// The dialog works on a copy of the name, so that a cancelled dialog
// leaves the working name as it was whatever it did to its buffer.
void ChooseSlotSound(HWND dialog, int slot) {
  char file[SoundNameSize];
  char dir[SoundNameSize];
  lstrcpyn(file, configureWorking.sounds[slot], sizeof file);
  InitialDirectory(file, dir);
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.lpstrFilter = kWaveFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = dir;
  ofn.lpstrTitle = soundKeys[slot];
  ofn.Flags = kOpenFlags;
  if (!configureSeams.getOpenFileName || !configureSeams.getOpenFileName(&ofn)) return;
  file[SoundNameSize - 1] = '\0';
  lstrcpyn(configureWorking.sounds[slot], file, SoundNameSize);
}

bool Confirmed(HWND dialog, LPCSTR question) {
  return ShowProgramMessage(dialog, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void FillChoices(HWND dialog) {
  FillSounds(dialog);
  AddNames(dialog, IDC_CFG_COLOUR_LIST, colourKeys, ColourSlotCount);
  std::memcpy(configureWorking.savedColours, colours, sizeof configureWorking.savedColours);
  AddNames(dialog, IDC_CFG_FONT_LIST, fontKeys, FontSlotCount);
  std::memcpy(configureWorking.savedFonts, fonts, sizeof configureWorking.savedFonts);
}

void OpenChoice(HWND dialog, int comboId) {
  const int slot = static_cast<int>(SendDlgItemMessage(dialog, comboId, CB_GETCURSEL, 0, 0));
  if (slot < 0) return;
  if (comboId == IDC_CFG_COLOUR_LIST && slot < ColourSlotCount) ChooseSlotColour(dialog, slot);
  if (comboId == IDC_CFG_FONT_LIST && slot < FontSlotCount) ChooseSlotFont(dialog, slot);
  if (comboId == IDC_CFG_SOUND_LIST && slot < SoundSlotCount) ChooseSlotSound(dialog, slot);
}

void AskToResetColours(HWND dialog) {
  if (!Confirmed(dialog, kResetColours)) return;
  std::memcpy(colours, defaultColours, sizeof colours);
  ColoursChanged();
}

void AskToResetFonts(HWND dialog) {
  if (!Confirmed(dialog, kResetFonts)) return;
  std::memcpy(fonts, defaultFonts, sizeof fonts);
  FontsChanged();
}

void AskToResetSounds(HWND dialog) {
  if (!Confirmed(dialog, kResetSounds)) return;
  for (char* name : configureWorking.sounds) name[0] = '\0';
}

void RestoreColoursAndFonts() {
  std::memcpy(colours, configureWorking.savedColours, sizeof colours);
  std::memcpy(fonts, configureWorking.savedFonts, sizeof fonts);
  UpdateColourObjects(TRUE, TRUE, TRUE);
  UpdateFonts(TRUE, TRUE);
  InvalidateRuler();
}

// Like an arrow button's image, but 32 x 32 from the control-panel
// bitmap, with no focus image and no repeat: a press only picks the
// pressed picture.
BOOL DrawPictureButton(const DRAWITEMSTRUCT* item) {
  if (item->CtlType != ODT_BUTTON) return FALSE;
  int cell = static_cast<int>(item->CtlID) - IDC_CFG_DATETIME_APPLET;
  if (item->itemState & ODS_SELECTED) cell += kPressedCells;
  if (item->itemAction & ODA_DRAWENTIRE) FillRect(item->hDC, &item->rcItem, buttonFaceBrush);
  HDC memory = CreateCompatibleDC(item->hDC);
  HGDIOBJ old = SelectObject(memory, cpButtonsBitmap);
  if (old) {
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, kPictureCell, kPictureCell, memory,
           kPictureCell * cell, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
  return TRUE;
}
