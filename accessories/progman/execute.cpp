/*
 * Runs command texts against the groups in pmGroups and keeps their files and the desktop's copies
 * in step. ExecuteCommands parses the whole text first, then RunCommand passes each command to its
 * function. CreateGroup and ShowGroup choose the current group in executeState, on which AddItem,
 * ReplaceItem and DeleteItem then work. Additions and deletions are made in memory, saved, and
 * taken back if the save fails; the desktop follows only after a good save.
 */
#include "execute.h"

#include <cstdlib>

#include "groups.h"
#include "winapi.h"

ExecuteState executeState;

namespace {

using Args = std::vector<std::string>;

bool Same(const std::string& a, const char* b) {
  return lstrcmpi(a.c_str(), b) == 0;
}

bool ValidName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameLength;
}

// Null when no group is chosen or the index is out of range. The pointer goes into pmGroups, so it
// must not be kept while groups are added or removed.
PMGroup* Current() {
  const int k = executeState.currentGroup;
  return k >= 0 && k < static_cast<int>(pmGroups.size()) ? &pmGroups[static_cast<size_t>(k)]
                                                         : nullptr;
}

bool CreateGroup(const Args& a) {
  if (a.empty() || a.size() > 2 || !ValidName(a[0])) return false;
  int k = FindGroup(a[0]);
  // A group that already exists is simply made current, so a setup program can run twice.
  if (k < 0) {
    if (pmGroups.size() >= kMaxGroupCount) return false;
    PMGroup group{a[0], FreeGroupFile(), {}};
    // The group's own file is written before the list that names it. If the list cannot be saved,
    // both the entry and the file are removed again.
    if (group.file.empty() || SaveGroup(group) != 0) return false;
    pmGroups.push_back(group);
    if (SaveGroupList() != 0) {
      pmGroups.pop_back();
      DosDeleteFile(group.file.c_str());
      return false;
    }
    k = static_cast<int>(pmGroups.size()) - 1;
  }
  executeState.currentGroup = k;
  executeState.changed = true;
  return true;
}

bool ShowGroup(const Args& a) {
  // Further arguments are accepted, but only the name has an effect.
  if (a.empty() || a.size() > 3) return false;
  const int k = FindGroup(a[0]);
  if (k < 0) return false;
  executeState.currentGroup = k;
  executeState.changed = true;
  return true;
}

bool AddItem(const Args& a) {
  PMGroup* group = Current();
  if (!group || a.empty() || a[0].empty() || group->items.size() >= kMaxItemCount) return false;
  // Arguments go by position: command, title, icon path, icon index, and the directory at 6; those
  // at 4 and 5 are passed over. An empty title is replaced by one made from the command.
  PMItem item;
  item.command = a[0];
  item.title = a.size() > 1 && !a[1].empty() ? a[1] : DefaultTitle(a[0]);
  if (a.size() > 2) item.iconPath = a[2];
  if (a.size() > 3) item.iconIndex = std::atoi(a[3].c_str());
  if (a.size() > 6) item.directory = a[6];
  if (item.title.empty() || item.title.size() > kMaxNameLength) return false;
  group->items.push_back(item);
  if (SaveGroup(*group) != 0) {
    group->items.pop_back();
    return false;
  }
  MirrorItem(group->name, item);
  executeState.changed = true;
  return true;
}

bool ReplaceItem(const Args& a) {
  PMGroup* group = Current();
  if (!group || a.size() != 1) return false;
  const int k = FindItem(*group, a[0]);
  // Nothing to replace yet: the next AddItem simply adds.
  return k < 0 || DeleteItemAt(executeState.currentGroup, k);
}

bool DeleteItem(const Args& a) {
  PMGroup* group = Current();
  if (!group || a.size() != 1) return false;
  const int k = FindItem(*group, a[0]);
  return k >= 0 && DeleteItemAt(executeState.currentGroup, k);
}

bool DeleteGroup(const Args& a) {
  if (a.size() != 1) return false;
  const int k = FindGroup(a[0]);
  if (k < 0) return false;
  // A copy, because the name and file are needed after the entry is erased, and the whole group if
  // the save fails.
  const PMGroup gone = pmGroups[static_cast<size_t>(k)];
  pmGroups.erase(pmGroups.begin() + k);
  if (SaveGroupList() != 0) {
    pmGroups.insert(pmGroups.begin() + k, gone);
    return false;
  }
  DosDeleteFile(gone.file.c_str());
  UnmirrorGroup(gone.name);
  // Indices above the deleted group move down by one: with group 3 current, deleting group 1 makes
  // it 2, still the same group. Deleting the current group leaves none chosen.
  if (executeState.currentGroup == k) executeState.currentGroup = -1;
  else if (executeState.currentGroup > k) --executeState.currentGroup;
  executeState.changed = true;
  return true;
}

bool Reload(const Args& a) {
  if (a.size() > 1) return false;
  LoadGroups();
  // The old index could mean another group after loading, so the first one is chosen, or none.
  executeState.currentGroup = pmGroups.empty() ? -1 : 0;
  executeState.changed = true;
  return true;
}

}  // namespace

bool DeleteItemAt(int group, int item) {
  if (group < 0 || group >= static_cast<int>(pmGroups.size())) return false;
  PMGroup& g = pmGroups[static_cast<size_t>(group)];
  if (item < 0 || item >= static_cast<int>(g.items.size())) return false;
  // Kept for putting the item back in its old place if the save fails, and for its title
  // afterwards.
  const PMItem gone = g.items[static_cast<size_t>(item)];
  g.items.erase(g.items.begin() + item);
  if (SaveGroup(g) != 0) {
    g.items.insert(g.items.begin() + item, gone);
    return false;
  }
  UnmirrorItem(g.name, gone.title);
  executeState.changed = true;
  return true;
}

void MirrorItem(const std::string& group, const PMItem& item) {
  // Only items of the startup group are marked to start by themselves; the case of its name does
  // not matter.
  const UINT flags = Same(group, kStartupGroup) ? DESKTOP_AUTOSTART : 0;
  PublishDesktopItem(group.c_str(), item.title.c_str(), item.command.c_str(),
                     item.directory.c_str(), item.iconPath.c_str(),
                     static_cast<UINT>(item.iconIndex), flags);
}

void UnmirrorItem(const std::string& group, const std::string& title) {
  RemoveDesktopItem(group.c_str(), title.c_str());
}

void UnmirrorGroup(const std::string& group) {
  RemoveDesktopFolder(group.c_str());
}

bool RunCommand(const PMCommand& c) {
  const Args& a = c.arguments;
  if (Same(c.name, "CreateGroup")) return CreateGroup(a);
  if (Same(c.name, "ShowGroup")) return ShowGroup(a);
  if (Same(c.name, "AddItem")) return AddItem(a);
  if (Same(c.name, "ReplaceItem")) return ReplaceItem(a);
  if (Same(c.name, "DeleteItem")) return DeleteItem(a);
  if (Same(c.name, "DeleteGroup")) return DeleteGroup(a);
  if (Same(c.name, "Reload")) return Reload(a);
  if (Same(c.name, "ExitProgman")) {
    // Only a flag is raised here; the commands after this one in the text still run.
    executeState.exitRequested = true;
    return a.size() <= 1;
  }
  return false;
}

// A malformed text runs nothing. A command that fails stops the rest, but those before it stay
// done.
bool ExecuteCommands(const std::string& text) {
  std::vector<PMCommand> commands;
  if (!ParseProgManCommands(text, commands)) return false;
  for (const PMCommand& c : commands)
    if (!RunCommand(c)) return false;
  return true;
}
