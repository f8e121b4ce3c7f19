/*
 * Loads the group list and the group files into pmGroups, and turns groups back into profile text
 * to save them. LoadGroups goes through PROGMAN.INI and gives each file named there to ReadGroup,
 * with FindGroup keeping the names unique. The save functions build the whole text from memory, so
 * a change to pmGroups reaches the disk only through SaveGroup or SaveGroupList. Groups and items
 * are addressed by their position in the vectors, which shifts when an earlier entry goes.
 */
#include "groups.h"

#include <cstdio>

#include "winapi.h"

std::vector<PMGroup> pmGroups;

namespace {

std::string Read(const char* section, const char* key, const std::string& file) {
  char value[512] = {};
  GetPrivateProfileString(section, key, "", value, sizeof value, file.c_str());
  return value;
}

std::string ItemSection(size_t k) {
  return "Item" + std::to_string(k + 1);
}

bool ReadGroup(const std::string& file, PMGroup& group) {
  if (DosGetFileAttributes(file.c_str()) < 0) return false;
  group.file = file;
  group.name = Read("Group", "Name", file).substr(0, kMaxNameLength);
  if (group.name.empty()) return false;
  const size_t count = GetPrivateProfileInt("Group", "Count", 0, file.c_str());
  for (size_t k = 0; k < count && k < kMaxItemCount; ++k) {
    const std::string section = ItemSection(k);
    PMItem item;
    item.title = Read(section.c_str(), "Title", file);
    item.command = Read(section.c_str(), "Command", file);
    item.directory = Read(section.c_str(), "Directory", file);
    item.iconPath = Read(section.c_str(), "IconPath", file);
    item.iconIndex =
        static_cast<int>(GetPrivateProfileInt(section.c_str(), "IconIndex", 0, file.c_str()));
    // An item without a command is dropped, and the next save closes the gap: with Count=3 and no
    // command in Item2, two items load and SaveGroup writes them as Item1 and Item2 under Count=2.
    if (!item.command.empty()) group.items.push_back(item);
  }
  return true;
}

int Write(const std::string& path, const std::string& text) {
  return DosReplaceFileContents(path.c_str(), text.data(), static_cast<DWORD>(text.size()));
}

bool SameText(const std::string& a, const std::string& b) {
  return lstrcmpi(a.c_str(), b.c_str()) == 0;
}

}  // namespace

std::string WindowsFile(const std::string& name) {
  char dir[260] = {};
  GetWindowsDirectory(dir, sizeof dir);
  std::string path = dir;
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + name;
}

void LoadGroups() {
  pmGroups.clear();
  const std::string ini = WindowsFile("PROGMAN.INI");
  for (size_t n = 1; n <= kMaxGroupCount; ++n) {
    const std::string file = Read("Groups", ("Group" + std::to_string(n)).c_str(), ini);
    // A gap in the numbers does not end the list: Group1 and Group3 both load, and SaveGroupList
    // writes them as Group1 and Group2.
    if (file.empty()) continue;
    PMGroup group;
    // Of two groups whose names differ at most in case, the one with the lower number stays, since
    // FindGroup searches those loaded so far.
    if (ReadGroup(file, group) && FindGroup(group.name) < 0) pmGroups.push_back(group);
  }
}

int SaveGroupList() {
  std::string text = "[Groups]\r\n";
  for (size_t k = 0; k < pmGroups.size(); ++k)
    text += "Group" + std::to_string(k + 1) + "=" + pmGroups[k].file + "\r\n";
  return Write(WindowsFile("PROGMAN.INI"), text);
}

int SaveGroup(const PMGroup& group) {
  std::string text =
      "[Group]\r\nName=" + group.name + "\r\nCount=" + std::to_string(group.items.size()) + "\r\n";
  for (size_t k = 0; k < group.items.size(); ++k) {
    const PMItem& item = group.items[k];
    text += "[" + ItemSection(k) + "]\r\nTitle=" + item.title + "\r\nCommand=" + item.command +
            "\r\nDirectory=" + item.directory + "\r\nIconPath=" + item.iconPath +
            "\r\nIconIndex=" + std::to_string(item.iconIndex) + "\r\n";
  }
  return Write(group.file, text);
}

int FindGroup(const std::string& name) {
  for (size_t k = 0; k < pmGroups.size(); ++k)
    if (SameText(pmGroups[k].name, name)) return static_cast<int>(k);
  return -1;
}

int FindItem(const PMGroup& group, const std::string& title) {
  for (size_t k = 0; k < group.items.size(); ++k)
    if (SameText(group.items[k].title, title)) return static_cast<int>(k);
  return -1;
}

std::string FreeGroupFile() {
  for (int n = 1; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "GROUP%03d.GRP", n);
    const std::string path = WindowsFile(name);
    bool used = DosGetFileAttributes(path.c_str()) >= 0;
    // A group in memory keeps its file name taken even while no such file is on the disk.
    for (const PMGroup& g : pmGroups) used = used || SameText(g.file, path);
    if (!used) return path;
  }
  // Empty when GROUP001.GRP to GROUP999.GRP are all taken; the caller has to check for it.
  return {};
}

std::string DefaultTitle(const std::string& command) {
  std::string program = command;
  if (!program.empty() && program[0] == '"') {
    const size_t end = program.find('"', 1);
    program = program.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  } else {
    program = program.substr(0, program.find(' '));
  }
  // The path is cut before the extension, so that a dot in a directory name does no harm:
  // C:\APP.1\RUN gives RUN, and C:EDIT.COM gives EDIT.
  const size_t slash = program.find_last_of("\\:");
  if (slash != std::string::npos) program.erase(0, slash + 1);
  const size_t dot = program.rfind('.');
  if (dot != std::string::npos && dot > 0) program.erase(dot);
  return program;
}
