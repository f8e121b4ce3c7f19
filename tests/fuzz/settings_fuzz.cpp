// ZENTRAVE.INI as a user may have edited it: every setting is read into
// its range, and what a save writes reads back as the same settings (but
// for blanks at the end of a name, which the profile reader trims).
#include <cstdlib>
#include <cstring>

#include "data/settings.h"
#include "fuzz_drive.h"

namespace {

struct Snapshot {
  int integers[15];
  char sounds[SoundSlotCount][SoundNameSize];
  COLORREF colourValues[ColourSlotCount];
  FontDescription fontValues[FontSlotCount];
};

// The profile reader trims a value's blanks, so a name that ends in one
// (a sound name or a face name cut to its field) reads back without it.
template <size_t N>
void TrimTrailingBlanks(char (&name)[N]) {
  for (size_t end = std::strlen(name); end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\t');)
    name[--end] = '\0';
}

Snapshot Take() {
  Snapshot s{};
  const int values[] = {
      Granularity, StartHour, EndHour,     EarlyWarning,         AlarmFlags,
      Chimes,      StayOnTop, DateDisplay, TimeDisplay,          RepeatAlarm,
      TimeAndDate, MainWndL,  MainWndR,    MissedReminderNotify, ZentraverDisplay};
  std::memcpy(s.integers, values, sizeof values);
  std::memcpy(s.sounds, soundFiles, sizeof s.sounds);
  std::memcpy(s.colourValues, colours, sizeof s.colourValues);
  std::memcpy(s.fontValues, fonts, sizeof s.fontValues);
  for (auto& sound : s.sounds) TrimTrailingBlanks(sound);
  for (auto& font : s.fontValues) TrimTrailingBlanks(font.lfFaceName);
  return s;
}

void CheckRanges() {
  if (Granularity < 1 || Granularity > 60 || EarlyWarning < 0 || EarlyWarning > 60 ||
      StartHour < 0 || StartHour >= EndHour || EndHour > 24 || RepeatAlarm < 0 ||
      RepeatAlarm > 3600 || RepeatAlarm % 5 != 0 || (AlarmFlags & ~0xFF) != 0 ||
      (TimeAndDate != 1004 && TimeAndDate != 1005)) {
    std::abort();
  }
  for (const auto& sound : soundFiles)
    if (std::memchr(sound, 0, sizeof sound) == nullptr) std::abort();
  for (const auto& font : fonts)
    if (std::memchr(font.lfFaceName, 0, sizeof font.lfFaceName) == nullptr) std::abort();
  for (COLORREF colour : colours)
    if (colour > 0x00FFFFFF) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zt::fuzz::WriteDriveFile("WINDOWS/ZENTRAVE.INI", data, size);
  LoadSettings();
  CheckRanges();
  const Snapshot loaded = Take();
  SaveSettings(nullptr);
  LoadSettings();
  const Snapshot again = Take();
  if (std::memcmp(&loaded, &again, sizeof loaded) != 0) std::abort();
  return 0;
}
