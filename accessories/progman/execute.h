// Carrying out Program Manager's commands on its groups, keeping the
// group files and the desktop's menu in step.
#pragma once

#include <string>

#include "commands.h"
#include "groups.h"

// What the commands leave for the window: the group shown, and whether the
// program is to end once the client has its answer.
struct ExecuteState {
  int currentGroup = -1;
  bool exitRequested = false;
  bool changed = false;  // the window shows something out of date
};
extern ExecuteState executeState;

// The name of the group whose items also start with the user's session.
constexpr const char* kStartupGroup = "Startup";

// Runs the commands of `text` in order; true when the text was well formed
// and every command succeeded. A malformed text runs nothing.
bool ExecuteCommands(const std::string& text);
// One command; false when it failed (unknown, wrong arguments, no group).
bool RunCommand(const PMCommand& command);

// The desktop's copy of an item or of a whole group.
void MirrorItem(const std::string& group, const PMItem& item);
void UnmirrorItem(const std::string& group, const std::string& title);
void UnmirrorGroup(const std::string& group);
// Deletes item `item` of group `group`, from its file and from the desktop.
bool DeleteItemAt(int group, int item);
