/*
 * Writes a generation number into all the reminder and settings state a save stores, then reads
 * the saved files back and works out which generation each part came from. MakeTrialDrive must run
 * first: it sets the drive and the reminder table that the other functions use. After it, a trial
 * fills a generation, saves it through the program's own code and asks for the generation found on
 * disk. The reminder file must match one generation byte for byte, while the settings profile may
 * stop between two neighbouring generations.
 */
#include "generations.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "kernel/host.h"
#include "winapi/kernel.h"

namespace zt::faults {
namespace {

// Clearing the whole record first leaves zeros behind the short texts, so that a rebuilt record
// can be compared with the saved one by memcmp.
void ReminderOf(int g, int index, ReminderRecord& record) {
  record = ReminderRecord{};
  record.date = static_cast<WORD>(1 + g);
  record.time = static_cast<WORD>(index * 13 % MinutesPerDay);
  record.frequency = static_cast<BYTE>(index % (LastFrequency + 1));
  record.flags = static_cast<BYTE>(index & KeptFlagsMask);
  std::snprintf(record.location, sizeof record.location, "room %d", index);
  std::snprintf(record.text, sizeof record.text, "generation %d record %d", g, index);
}

// Neighbouring generations differ in length, so a file cut or mixed between them also shows in its
// size: with 100 as the maximum, generation 99 has 100 records and generation 100 has 1.
int RecordsOf(int g) {
  return 1 + g % MaxReminders;
}

// The save order of the integer keys (LastVersionRun, always 1, aside).
const char* const kIntegerKeys[] = {
    "DisplayFirstTimeMsg", "Granularity",      "StartHour",   "EndHour",
    "EarlyWarning",        "AlarmFlags",       "Chimes",      "MissedReminderNotify",
    "StayOnTop",           "ZentraverDisplay", "DateDisplay", "TimeDisplay",
    "RepeatAlarm",         "TimeAndDate"};
// FillSettings gives these one value, so their order is free; the order of the keys above is not,
// as SettingsGeneration reads it as the order of writing.
int* const kIntegerValues[] = {
    &DisplayFirstTimeMsg, &Granularity,      &StartHour,   &EndHour,
    &EarlyWarning,        &AlarmFlags,       &Chimes,      &MissedReminderNotify,
    &StayOnTop,           &ZentraverDisplay, &DateDisplay, &TimeDisplay,
    &RepeatAlarm,         &TimeAndDate};

std::string Read(const char* key) {
  char text[128];
  GetPrivateProfileString(settingsSection, key, "", text, sizeof text, settingsFile);
  return text;
}

int Number(const std::string& text) {
  if (text.empty()) return -1;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' ? static_cast<int>(value) : -1;
}

// The last letter is read as a conversion because sscanf's count would not reveal a mismatch in
// literal text after %d: "G7.WA" gives 1, "G7.WAV" gives 2.
int SoundGeneration(const std::string& text) {
  int g = -1;
  char tail = 0;
  return std::sscanf(text.c_str(), "G%d.WA%c", &g, &tail) == 2 && tail == 'V' ? g : -1;
}

}  // namespace

void FillReminders(int g) {
  reminderCount = static_cast<WORD>(RecordsOf(g));
  for (int i = 0; i < reminderCount; ++i) ReminderOf(g, i, reminderTable[i]);
}

int ReminderFileGeneration(std::string& why) {
  std::ifstream in(std::string(std::getenv("ZT_DRIVE_C")) + "/ZENTRAVE.DAT",
                   std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (bytes.empty() || bytes.size() % sizeof(ReminderRecord) != 0) {
    why = "the reminder file has " + std::to_string(bytes.size()) + " bytes";
    return -1;
  }
  ReminderRecord first;
  std::memcpy(&first, bytes.data(), sizeof first);
  // A zeroed first record gives g = -1, for which RecordsOf returns 0, so the length check rejects
  // it.
  const int g = first.date - 1;
  if (bytes.size() != RecordsOf(g) * sizeof(ReminderRecord)) {
    why = "the reminder file of generation " + std::to_string(g) + " has a wrong length";
    return -1;
  }
  for (int i = 0; i < RecordsOf(g); ++i) {
    ReminderRecord expected;
    ReminderOf(g, i, expected);
    if (std::memcmp(bytes.data() + i * sizeof expected, &expected, sizeof expected) != 0) {
      why = "record " + std::to_string(i) + " is not of generation " + std::to_string(g);
      return -1;
    }
  }
  return g;
}

void FillSettings(int g) {
  for (int* value : kIntegerValues) *value = g;
  // Replaces the full number set by the loop: generation 300 leaves 44 here.
  AlarmFlags = g & 0xFF;
  for (auto& sound : soundFiles) std::snprintf(sound, sizeof sound, "G%d.WAV", g);
  for (COLORREF& colour : colours) colour = static_cast<COLORREF>(g);
  for (FontDescription& font : fonts) font.lfHeight = static_cast<int16_t>(g);
}

std::vector<int> SettingsKeyGenerations() {
  std::vector<int> generations;
  for (const char* key : kIntegerKeys) {
    const int value = Number(Read(key));
    // AlarmFlags keeps its low byte: it tells the generation's low byte.
    generations.push_back(std::strcmp(key, "AlarmFlags") == 0 && value >= 0 ? -2 - value : value);
  }
  for (const char* key : soundKeys) generations.push_back(SoundGeneration(Read(key)));
  for (int slot = 0; slot < ColourSlotCount; ++slot) {
    const std::string text = Read(colourKeys[slot]);
    generations.push_back(text.size() == 8 ? static_cast<int>(ColourFromText(text.c_str(), 0))
                                           : -1);
  }
  for (int slot = 0; slot < FontSlotCount; ++slot) {
    const std::string text = Read(fontKeys[slot]);
    FontDescription font{};
    FontFromText(text.c_str(), FontDescription{}, &font);
    // The length is checked because font starts zeroed, and a height of 0 would pass for
    // generation 0.
    generations.push_back(text.size() >= 2 * FontFixedBytes ? font.lfHeight : -1);
  }
  return generations;
}

int SettingsGeneration(std::string& why) {
  std::vector<int> generations = SettingsKeyGenerations();
  int newest = -1;
  for (int g : generations) newest = g > newest ? g : newest;
  // AlarmFlags stands for the low byte of g or of g - 1.
  for (int& g : generations) {
    // Values from -2 down are AlarmFlags' coded low bytes. With newest 300, -46 decodes to 44 and
    // becomes 300, -45 to 43 and becomes 299; other bytes become -1.
    if (g > -2 || g == -1) continue;
    const int low = -2 - g;
    g = low == (newest & 0xFF) ? newest : low == ((newest - 1) & 0xFF) ? newest - 1 : -1;
  }
  // Once an older key is seen, no newer one may follow: 8, 8, 7 is a save of 8 broken off, but 8,
  // 7, 8 is refused at key 2.
  bool older = false;
  for (size_t i = 0; i < generations.size(); ++i) {
    const int g = generations[i];
    if (g == newest - 1) older = true;
    if (g == newest && !older) continue;
    if (g == newest - 1) continue;
    why = "key " + std::to_string(i) + " tells generation " + std::to_string(g) +
          " in a save of generation " + std::to_string(newest);
    return -1;
  }
  return newest;
}

std::string MakeTrialDrive() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zt-faults-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern is the real path from here on. The caller
  // removes the directory.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  std::filesystem::create_directories(std::filesystem::path(pattern) / "WINDOWS");
  setenv("ZT_DRIVE_C", pattern.c_str(), 1);
  zt::InitKernel();
  std::snprintf(reminderFilePath, sizeof reminderFilePath, "C:\\ZENTRAVE.DAT");
  if (!AllocateReminderTable()) std::abort();
  return pattern;
}

}  // namespace zt::faults
