/*
 * Moves the program's settings between global variables and a profile section, and holds their
 * defaults. Tables tie each integer variable to its key and default, so loading, resetting and
 * saving are loops over them; sounds, colours and fonts are arrays whose slot number also picks
 * the key name. Loading takes the integers as found and corrects their ranges at the end. Colours
 * and fonts go through a hexadecimal text form, written and read back by the converters here.
 */
#include "data/settings.h"

#include <cstring>

#include "data/seams.h"
#include "winapi/kernel.h"

const char settingsFile[] = "ZENTRAVE.INI";
const char settingsSection[] = "Zentraver";

// These starting values appear again as the defaults in kWindowKeys and kIntegerKeys, which
// LoadSettings and ResetSettings use; change both places together.
int MainWndL = -1, MainWndR = -1, MainWndT = -1, MainWndB = -1;
int LastVersionRun = -1;
int DisplayFirstTimeMsg = 1;
int Granularity = 5;
int StartHour = 8;
int EndHour = 22;
int EarlyWarning = 10;
int AlarmFlags = 7;
int Chimes = 0;
int MissedReminderNotify = 1;
int StayOnTop = 1;
int ZentraverDisplay = 1;
int DateDisplay = 1;
int TimeDisplay = 0;
int RepeatAlarm = 0;
int TimeAndDate = 1005;

char soundFiles[SoundSlotCount][SoundNameSize];
const char* const soundKeys[SoundSlotCount] = {"Alarm", "Early warning", "Hour chime",
                                               "Half-hour chime", "Quarter-hour chime"};

const COLORREF defaultColours[ColourSlotCount] = {0x00c0c0c0, 0x0000ffff, 0x00c0c0c0, 0x000000ff,
                                                  0x00000000, 0x00000000, 0x00000000, 0x00ff0000,
                                                  0x0080ffff, 0x00a0a0a0};
// The same ten values as defaultColours, written out again. A default changed in only one of the
// two tables makes the colours before loading differ from those ResetSettings gives.
COLORREF colours[ColourSlotCount] = {0x00c0c0c0, 0x0000ffff, 0x00c0c0c0, 0x000000ff, 0x00000000,
                                     0x00000000, 0x00000000, 0x00ff0000, 0x0080ffff, 0x00a0a0a0};
const char* const colourKeys[ColourSlotCount] = {
    "Ruler background",        "Ruler foreground",     "Zentraver border", "Reminder symbol",
    "Reminder symbol outline", "Ruler time divisions", "Ruler text",       "Date and time text",
    "Today on calendar",       "Weekends on calendar"};

const FontDescription defaultFonts[FontSlotCount] = {
    {-9, 0, 0, 0, 700, 0, 0, 0, 0, 3, 2, 1, 0x22, "Arial"},
    {-12, 0, 0, 0, 700, 255, 0, 0, 0, 3, 2, 1, 0x22, "Arial"}};
FontDescription fonts[FontSlotCount] = {defaultFonts[0], defaultFonts[1]};
const char* const fontKeys[FontSlotCount] = {"Ruler font", "Date and time font"};

namespace {

// Profile texts of colours and fonts are read into buffers of this size.
constexpr int kProfileTextSize = 128;

struct IntegerKey {
  const char* key;
  int* value;
  int defaultValue;
};

// Every integer key but the window rectangle, in the order they are saved.
const IntegerKey kIntegerKeys[] = {
    {"LastVersionRun", &LastVersionRun, -1},
    {"DisplayFirstTimeMsg", &DisplayFirstTimeMsg, 1},
    {"Granularity", &Granularity, 5},
    {"StartHour", &StartHour, 8},
    {"EndHour", &EndHour, 22},
    {"EarlyWarning", &EarlyWarning, 10},
    {"AlarmFlags", &AlarmFlags, 7},
    {"Chimes", &Chimes, 0},
    {"MissedReminderNotify", &MissedReminderNotify, 1},
    {"StayOnTop", &StayOnTop, 1},
    {"ZentraverDisplay", &ZentraverDisplay, 1},
    {"DateDisplay", &DateDisplay, 1},
    {"TimeDisplay", &TimeDisplay, 0},
    {"RepeatAlarm", &RepeatAlarm, 0},
    {"TimeAndDate", &TimeAndDate, 1005},
};

// Kept apart from kIntegerKeys because WriteSettings saves these four only when it gets the
// rectangle of a window that is neither minimised nor maximised.
const IntegerKey kWindowKeys[] = {
    {"MainWndL", &MainWndL, -1},
    {"MainWndR", &MainWndR, -1},
    {"MainWndT", &MainWndT, -1},
    {"MainWndB", &MainWndB, -1},
};

int Clamp(int value, int low, int high) {
  return value < low ? low : value > high ? high : value;
}

// The digit value of a hexadecimal character in either case; any other
// character counts as 0.
unsigned HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return 0;
}

const char kHexDigits[] = "0123456789abcdef";

int ReadInteger(const IntegerKey& key) {
  // The reader hands back the value's bits; negative numbers come back as
  // written once taken as signed.
  return static_cast<int>(
      GetPrivateProfileInt(settingsSection, key.key, key.defaultValue, settingsFile));
}

void WriteInteger(const char* key, int value) {
  char text[16];
  wsprintf(text, "%d", value);
  WritePrivateProfileString(settingsSection, key, text, settingsFile);
}

// A missing key gives an empty text, which leaves a sound slot empty and makes ColourFromText and
// FontFromText fall back to the default.
void ReadProfileText(const char* key, LPSTR buffer, int size) {
  GetPrivateProfileString(settingsSection, key, "", buffer, size, settingsFile);
}

// Granularity, EarlyWarning, the hour span and the text's place from a
// hand-edited profile are brought into the ranges the ruler and the
// scheduler rely on.
void BringIntoRange() {
  Granularity = Clamp(Granularity, 1, 60);
  EarlyWarning = Clamp(EarlyWarning, 0, 60);
  StartHour = Clamp(StartHour, 0, 23);
  EndHour = Clamp(EndHour, 1, 24);
  // Tested after both clamps: hours 30 and 12 become 23 and 12, still contradictory, so both are
  // replaced; 30 and 24 become 23 and 24, a valid span of one hour.
  if (StartHour >= EndHour) {
    // A span that contradicts itself carries no usable intent.
    StartHour = 8;
    EndHour = 22;
  }
  AlarmFlags &= 0xFF;
  // Any place but the left end reserves the right end for the text, so
  // the ruler is never drawn over it.
  if (TimeAndDate != 1004) TimeAndDate = 1005;
  BringRepeatAlarmIntoRange();
}

// LastVersionRun is always written as 1 (the program has ended normally
// at least once); AlarmFlags keeps only its low byte.
int SavedValue(const IntegerKey& key) {
  // The entry is recognised by the address of its variable, not by its key. The variable itself
  // keeps the value that was read.
  if (key.value == &LastVersionRun) return 1;
  if (key.value == &AlarmFlags) return AlarmFlags & 0xFF;
  return *key.value;
}

}  // namespace

COLORREF ColourFromText(LPCSTR text, COLORREF defaultColour) {
  if (text[0] == '\0') return defaultColour;
  DWORD value = 0;
  // Each character shifts the value up four bits, so 32 bits keep the last eight digits and the
  // mask below drops the first two of those: "00ff0000" gives 0x00ff0000. Characters that are not
  // hexadecimal do not fail but count as zero digits.
  for (const char* c = text; *c != '\0'; ++c) value = (value << 4) | HexDigit(*c);
  return value & 0x00FFFFFF;
}

void ColourToText(COLORREF colour, LPSTR text) {
  wsprintf(text, "%08lx", static_cast<DWORD>(colour));
}

// A text under 36 characters, the empty one included, gives the whole default. Otherwise 36 digits
// give 18 bytes in memory order, low byte first: "f7ff" at the start is 0xfff7, a height of -9.
// What follows is the face name, cut to 31 characters.
void FontFromText(LPCSTR text, const FontDescription& defaultFont, FontDescription* font) {
  if (std::strlen(text) < 2 * FontFixedBytes) {
    *font = defaultFont;
    return;
  }
  BYTE fixed[FontFixedBytes];
  for (int i = 0; i < FontFixedBytes; ++i) {
    fixed[i] = static_cast<BYTE>(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
  }
  std::memcpy(font, fixed, FontFixedBytes);
  // Clearing the field first supplies the final NUL, which strncpy does not add when the name has
  // 31 characters or more.
  std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
  std::strncpy(font->lfFaceName, text + 2 * FontFixedBytes, sizeof font->lfFaceName - 1);
}

// The reverse of FontFromText: 36 digits and then the whole 32-byte name field, 68 bytes in all,
// so `text` must hold FontTextSize bytes however short the name is.
void FontToText(const FontDescription& font, LPSTR text) {
  BYTE fixed[FontFixedBytes];
  std::memcpy(fixed, &font, FontFixedBytes);
  for (int i = 0; i < FontFixedBytes; ++i) {
    text[2 * i] = kHexDigits[fixed[i] >> 4];
    text[2 * i + 1] = kHexDigits[fixed[i] & 0x0F];
  }
  char* face = text + 2 * FontFixedBytes;
  std::memcpy(face, font.lfFaceName, sizeof font.lfFaceName);
  face[sizeof font.lfFaceName - 1] = '\0';
}

void BringRepeatAlarmIntoRange() {
  // Adding 4 before the whole-number division rounds up: 7 gives 11 / 5 * 5 = 10, while 10 gives
  // 14 / 5 * 5 = 10. As 3600 is itself a multiple of 5, rounding after the clamp cannot pass the
  // limit.
  RepeatAlarm = (Clamp(RepeatAlarm, 0, 3600) + 4) / 5 * 5;
}

// Fields are copied by name, so the result does not depend on LOGFONT sharing the field widths or
// layout of the 50-byte description.
LOGFONT LogFontOf(const FontDescription& d) {
  LOGFONT lf{};
  lf.lfHeight = d.lfHeight;
  lf.lfWidth = d.lfWidth;
  lf.lfEscapement = d.lfEscapement;
  lf.lfOrientation = d.lfOrientation;
  lf.lfWeight = d.lfWeight;
  lf.lfItalic = d.lfItalic;
  lf.lfUnderline = d.lfUnderline;
  lf.lfStrikeOut = d.lfStrikeOut;
  lf.lfCharSet = d.lfCharSet;
  lf.lfOutPrecision = d.lfOutPrecision;
  lf.lfClipPrecision = d.lfClipPrecision;
  lf.lfQuality = d.lfQuality;
  lf.lfPitchAndFamily = d.lfPitchAndFamily;
  lstrcpyn(lf.lfFaceName, d.lfFaceName, sizeof lf.lfFaceName);
  return lf;
}

void LoadSettings() {
  for (const IntegerKey& key : kWindowKeys) *key.value = ReadInteger(key);
  for (const IntegerKey& key : kIntegerKeys) *key.value = ReadInteger(key);
  for (int slot = 0; slot < SoundSlotCount; ++slot) {
    ReadProfileText(soundKeys[slot], soundFiles[slot], SoundNameSize);
  }
  char text[kProfileTextSize];
  for (int slot = 0; slot < ColourSlotCount; ++slot) {
    ReadProfileText(colourKeys[slot], text, sizeof text);
    colours[slot] = ColourFromText(text, defaultColours[slot]);
  }
  for (int slot = 0; slot < FontSlotCount; ++slot) {
    ReadProfileText(fontKeys[slot], text, sizeof text);
    FontFromText(text, defaultFonts[slot], &fonts[slot]);
  }
  // Comes last because it compares and corrects integers read above; the window coordinates are
  // not limited.
  BringIntoRange();
}

void ResetSettings() {
  for (const IntegerKey& key : kWindowKeys) *key.value = key.defaultValue;
  for (const IntegerKey& key : kIntegerKeys) *key.value = key.defaultValue;
  for (char* sound : soundFiles) sound[0] = '\0';
  for (int slot = 0; slot < ColourSlotCount; ++slot) colours[slot] = defaultColours[slot];
  for (int slot = 0; slot < FontSlotCount; ++slot) fonts[slot] = defaultFonts[slot];
}

namespace {

void WriteSettings(HWND window) {
  // Starts from the values read, so a window call that fills nothing
  // writes them back unchanged.
  RECT rect{MainWndL, MainWndT, MainWndR, MainWndB};
  if (SeamRestoredWindowRect(window, &rect)) {
    WriteInteger("MainWndL", rect.left);
    WriteInteger("MainWndR", rect.right);
    WriteInteger("MainWndT", rect.top);
    WriteInteger("MainWndB", rect.bottom);
  }
  for (const IntegerKey& key : kIntegerKeys) WriteInteger(key.key, SavedValue(key));
  for (int slot = 0; slot < SoundSlotCount; ++slot) {
    // A null value makes WritePrivateProfileString remove the key, so an empty slot leaves no
    // entry behind.
    const char* value = soundFiles[slot][0] != '\0' ? soundFiles[slot] : nullptr;
    WritePrivateProfileString(settingsSection, soundKeys[slot], value, settingsFile);
  }
  char text[FontTextSize];
  for (int slot = 0; slot < ColourSlotCount; ++slot) {
    ColourToText(colours[slot], text);
    WritePrivateProfileString(settingsSection, colourKeys[slot], text, settingsFile);
  }
  for (int slot = 0; slot < FontSlotCount; ++slot) {
    FontToText(fonts[slot], text);
    WritePrivateProfileString(settingsSection, fontKeys[slot], text, settingsFile);
  }
}

}  // namespace

// All the keys in one rewrite of the file.
void SaveSettings(HWND window) {
  // Both calls must stay paired: a return between them would leave profile writes deferred.
  DosDeferProfileWrites(TRUE);
  WriteSettings(window);
  DosDeferProfileWrites(FALSE);
}
