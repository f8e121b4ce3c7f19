// Numbered states of the reminder table and the settings, for trials that
// interrupt saves: generation g is a state every part of which tells g,
// so a file read back shows which state each of its parts was saved from.
#pragma once

#include <string>
#include <vector>

namespace zt::faults {

// Fills the reminder table with generation g: 1 + g % 100 records, each
// naming g and its place. g is below 60000.
void FillReminders(int g);
// The generation the reminder file holds whole; -1 (with the fault in
// `why`) when it is missing, cut or mixed.
int ReminderFileGeneration(std::string& why);

// Sets every saved setting to generation g (below 30000).
void FillSettings(int g);
// The generation of each saved key of the settings profile, in the order a
// save writes them; -1 for a key that is missing or tells no generation.
std::vector<int> SettingsKeyGenerations();
// The newest generation in the profile when it was left by a save of g
// broken off anywhere: the keys written so far tell g, the rest g - 1.
// -1 (with the fault in `why`) otherwise.
int SettingsGeneration(std::string& why);

// A fresh C: drive in a temporary directory, for this process and the
// children it forks; the reminder file is C:\ZENTRAVE.DAT.
std::string MakeTrialDrive();

}  // namespace zt::faults
