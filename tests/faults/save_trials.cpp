// Kill trials of the saves: a child saves generation after generation,
// and is killed with SIGKILL at a random moment; then the file on disk must
// be one whole generation (the reminder file) or a save of one generation
// broken off between two keys (the settings profile, which is written key
// by key), and the next save must succeed.
//   zt_save_trials reminders|settings TRIALS [SEED]
// Prints how many trials ended on the old state, on a newer one, or (the
// settings) between two keys of a save.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "generations.h"

namespace {

using namespace zt::faults;

struct Subject {
  void (*save)(int g);
  int (*generation)(std::string& why);
  int longestDelayUs;   // kills fall within the first few saves
  bool (*partSaved)();  // the file holds parts of two generations
};

bool NoParts() {
  return false;
}

bool SettingsPartSaved() {
  int lowest = -1, highest = -1;
  for (int g : SettingsKeyGenerations()) {
    if (g < 0) continue;  // AlarmFlags, which tells only a low byte
    lowest = lowest < 0 || g < lowest ? g : lowest;
    highest = g > highest ? g : highest;
  }
  return lowest != highest;
}

void SaveRemindersOf(int g) {
  FillReminders(g);
  if (SaveReminders(FALSE) != 0) std::abort();
}

void SaveSettingsOf(int g) {
  FillSettings(g);
  SaveSettings(nullptr);
}

[[noreturn]] void SaveForEver(const Subject& subject) {
  for (int g = 1;; ++g) subject.save(g);
}

// One trial; false (with a message) when the file was damaged.
bool Trial(const Subject& subject, std::mt19937& random, int counts[3]) {
  subject.save(0);
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) SaveForEver(subject);
  std::uniform_int_distribution<int> delay(0, subject.longestDelayUs);
  usleep(static_cast<useconds_t>(delay(random)));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  std::string why;
  const int g = subject.generation(why);
  if (g < 0) {
    std::fprintf(stderr, "damaged: %s\n", why.c_str());
    return false;
  }
  counts[subject.partSaved() ? 2 : g == 0 ? 0 : 1]++;
  // After the kill the next save still works and leaves that generation.
  subject.save(g + 1);
  if (subject.generation(why) != g + 1) {
    std::fprintf(stderr, "the save after the kill failed: %s\n", why.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s reminders|settings TRIALS [SEED]\n", argv[0]);
    return 2;
  }
  const bool reminders = std::strcmp(argv[1], "reminders") == 0;
  const Subject subject =
      reminders ? Subject{SaveRemindersOf, ReminderFileGeneration, 40000, NoParts}
                : Subject{SaveSettingsOf, SettingsGeneration, 400000, SettingsPartSaved};
  const int trials = std::atoi(argv[2]);
  std::mt19937 random(argc > 3 ? static_cast<unsigned>(std::atoi(argv[3]))
                               : std::random_device{}());
  const std::string drive = MakeTrialDrive();
  int counts[3] = {0, 0, 0};
  int damaged = 0;
  for (int i = 0; i < trials; ++i) damaged += Trial(subject, random, counts) ? 0 : 1;
  std::filesystem::remove_all(drive);
  std::printf(
      "%s: %d kill trials: %d on the old state, %d on a newer whole one, "
      "%d part-saved (keys old or new), %d damaged\n",
      argv[1], trials, counts[0], counts[1], counts[2], damaged);
  return damaged == 0 ? 0 : 1;
}
