// The configure dialog's parts, shared by its source files: the working
// copies it holds while open, the arrow buttons' steps and the date/time
// display rule (configure_values.cpp), and the colour, font and sound
// choices, their resets and the picture buttons (configure_choices.cpp).
#pragma once

#include <cstdint>

#include "data/settings.h"
#include "winapi.h"

// What the dialog holds while it is open; taken anew at every open.
struct ConfigureWorking {
  int16_t startHour, endHour, granularity, earlyWarning, repeatAlarm;
  char sounds[SoundSlotCount][SoundNameSize];
  COLORREF savedColours[ColourSlotCount];
  FontDescription savedFonts[FontSlotCount];
};

extern ConfigureWorking configureWorking;

// ---- configure_values.cpp ----
// The five working values from the settings, shown with their units.
void TakeWorkingValues(HWND dialog);
// The start and end hours shown again, in the time format of now.
void ShowWorkingHours(HWND dialog);
// The working values into the settings.
void StoreWorkingValues();
// The arrow buttons' step action (timer 4 and the press).
void CALLBACK ConfigureStep(HWND dialog, UINT message, UINT timer, DWORD time);
// The image cell of an arrow button: left for even ids, right for odd.
int ConfigureArrowCell(UINT id);
// The ruler must show when neither the date nor the time does: with both
// off, "Ruler display" is checked, and it and the text's position are
// disabled.
void ApplyDisplayRule(HWND dialog);

// ---- configure_choices.cpp ----
// The three combo boxes filled; the colours and fonts kept for Cancel,
// the sounds copied into the working names (or the sound controls
// disabled without a wave device).
void FillChoices(HWND dialog);
// CBN_SELENDOK of a combo: the system dialog for the selected slot.
void OpenChoice(HWND dialog, int comboId);
// "Reset" of the colours, fonts or sounds, after asking.
void AskToResetColours(HWND dialog);
void AskToResetFonts(HWND dialog);
void AskToResetSounds(HWND dialog);
// The live colour and font slots back to the saved copies, redrawn.
void RestoreColoursAndFonts();
// WM_DRAWITEM of button 7 or 8: a picture from the control-panel bitmap.
BOOL DrawPictureButton(const DRAWITEMSTRUCT* item);
