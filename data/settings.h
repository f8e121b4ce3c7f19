// The settings profile ZENTRAVE.INI, section [Zentraver], and the
// program-wide settings read from it. Each setting is named by its key.
#pragma once

#include "winapi/gdi.h"
#include "winapi/types.h"

extern const char settingsFile[];     // "ZENTRAVE.INI", in the Windows directory
extern const char settingsSection[];  // "Zentraver"

// Integer keys.
extern int MainWndL, MainWndR, MainWndT, MainWndB;  // -1: never placed
extern int LastVersionRun;                          // -1: never ended normally
extern int DisplayFirstTimeMsg;
extern int Granularity;   // minutes, 1-60
extern int StartHour;     // 0-23, below EndHour
extern int EndHour;       // 1-24, above StartHour
extern int EarlyWarning;  // minutes, 0-60
extern int AlarmFlags;    // low byte only: the flags of a new reminder
extern int Chimes;        // 1 hour, 2 half hour, 4 quarter hour
extern int MissedReminderNotify;
extern int StayOnTop;
extern int ZentraverDisplay;
extern int DateDisplay;
extern int TimeDisplay;
extern int RepeatAlarm;  // seconds, 0-3600 in steps of 5
extern int TimeAndDate;  // 1004 left, 1005 right

// Sound slots: the name of a wave file each, empty for the default beep.
enum SoundSlot {
  AlarmSound,
  EarlyWarningSound,
  HourChimeSound,
  HalfHourChimeSound,
  QuarterHourChimeSound,
  SoundSlotCount
};
constexpr int SoundNameSize = 80;  // at most 79 characters
extern char soundFiles[SoundSlotCount][SoundNameSize];
extern const char* const soundKeys[SoundSlotCount];

// Colour slots: RGB values 0x00bbggrr.
enum ColourSlot {
  RulerBackgroundColour,
  RulerForegroundColour,
  BorderColour,
  ReminderSymbolColour,
  SymbolOutlineColour,
  TimeDivisionsColour,
  RulerTextColour,
  DateTimeTextColour,
  TodayColour,
  WeekendColour,
  ColourSlotCount
};
extern COLORREF colours[ColourSlotCount];
extern const COLORREF defaultColours[ColourSlotCount];
extern const char* const colourKeys[ColourSlotCount];

// A font description: the 18 fixed bytes of a logical-font record (16-bit
// values little-endian) and a NUL-terminated face name; 50 bytes.
struct FontDescription {
  int16_t lfHeight;
  int16_t lfWidth;
  int16_t lfEscapement;
  int16_t lfOrientation;
  int16_t lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[32];
};
static_assert(sizeof(FontDescription) == 50);
constexpr int FontFixedBytes = 18;

enum FontSlot { RulerFont, DateTimeFont, FontSlotCount };
extern FontDescription fonts[FontSlotCount];
extern const FontDescription defaultFonts[FontSlotCount];
extern const char* const fontKeys[FontSlotCount];
// The logical-font record a description stands for.
LOGFONT LogFontOf(const FontDescription& d);

// Reads every key into the variables. Values outside their ranges (a
// hand-edited profile) are brought into range; a StartHour that is not
// below EndHour puts both back to their defaults.
void LoadSettings();
// Writes every key. The window position is written only when `window` is
// neither minimised nor maximised.
void SaveSettings(HWND window);
// Every setting back to its default, as before the profile is read.
void ResetSettings();
// RepeatAlarm limited to 0-3600 and rounded up to a multiple of 5.
void BringRepeatAlarmIntoRange();

// The profile's text forms of a colour and a font description, and back.
// `text` takes at least 9 bytes for a colour and FontTextSize for a font.
constexpr int FontTextSize = 2 * FontFixedBytes + 32;
COLORREF ColourFromText(LPCSTR text, COLORREF defaultColour);
void ColourToText(COLORREF colour, LPSTR text);
void FontFromText(LPCSTR text, const FontDescription& defaultFont, FontDescription* font);
void FontToText(const FontDescription& font, LPSTR text);
