// Program Manager's groups and items, kept on drive C: in the Windows
// directory: PROGMAN.INI lists the group files in its [Groups] section
// (Group1=C:\WINDOWS\GROUP001.GRP, ...), and each group file holds the
// group's name and its items. Every file is written whole into a new file
// that then takes the old one's place.
#pragma once

#include <string>
#include <vector>

constexpr size_t kMaxNameLength = 79;
constexpr size_t kMaxGroupCount = 100;
constexpr size_t kMaxItemCount = 200;

struct PMItem {
  std::string title;
  std::string command;    // the command line, a DOS program and its arguments
  std::string directory;  // the working directory; empty: the program's own
  std::string iconPath;   // where the icon comes from; empty: the program
  int iconIndex = 0;
};

struct PMGroup {
  std::string name;
  std::string file;  // the group file's DOS path
  std::vector<PMItem> items;
};

extern std::vector<PMGroup> pmGroups;

// The DOS path of `name` in the Windows directory.
std::string WindowsFile(const std::string& name);
// Reads PROGMAN.INI and the group files it names; a missing or unreadable
// group file leaves its group out.
void LoadGroups();
// Write PROGMAN.INI, or one group's file; 0 or the DOS error number.
int SaveGroupList();
int SaveGroup(const PMGroup& group);
// The index of the group or item of that name, ignoring case; -1 when none.
int FindGroup(const std::string& name);
int FindItem(const PMGroup& group, const std::string& title);
// A group file name not yet taken: GROUP001.GRP, GROUP002.GRP, ...
std::string FreeGroupFile();
// The title an item gets when none is given: the program's file name
// without its extension.
std::string DefaultTitle(const std::string& command);
