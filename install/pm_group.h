// The Program Manager group step: a DDE conversation with Program Manager
// (application and topic "PROGMAN") that lists its groups, lets the user
// choose one in the GROUP dialog and adds the installed program to it.
// The installer is the client; the answers arrive at the title window.
#pragma once

#include <memory>
#include <string>

#include "install/group_list.h"
#include "winapi.h"
#include "winobj/window.h"

constexpr size_t kMaxGroupName = 79;
// How long one transaction may wait for Program Manager's answer before
// it counts as a rejection.
constexpr UINT kProgManWaitMs = 10000;

enum class PMTransaction { None, Request, Execute };

struct PMGroupState {
  bool groupCreated = false;
  std::string groupName;                 // up to 79 characters
  std::unique_ptr<GroupList> groupList;  // none until data arrives
  int groupCount = 0;
  HWND serverWindow = nullptr;
  bool linkEstablished = false;
  bool commandAccepted = false;
  bool commandRejected = false;
  PMTransaction pending = PMTransaction::None;
  bool terminateSent = false;
  bool initiating = false;      // inside the broadcast of the initiate
  HWND clientWindow = nullptr;  // the title window
};
extern PMGroupState pmGroupState;

// What the step leaves to the program's composition root or a test.
struct PMGroupSeams {
  int (*messageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT type) = MessageBox;
  // Runs the GROUP dialog owned by `owner`; its result (1 for OK).
  int (*runGroupDialog)(winobj::Window& owner) = nullptr;
  UINT waitLimitMs = kProgManWaitMs;
  // Starts Program Manager when no server answers the first initiate;
  // null: nothing is started.
  bool (*startProgMan)();
};
// The defaults: MessageBox, the GROUP dialog, 10 s, StartProgManShell.
extern PMGroupSeams pmGroupSeams;

// The step; false only when a wanted group could not be set up (its error
// box already shown).
bool SetUpPMGroup(winobj::Window& title);
// The step as the install sequence runs it: also hands the group's name
// and whether it was made to the final message.
bool SetUpPMGroupStep(winobj::Window& title);
// Requests and logs the group list.
void GetPMGroups();
// Sends one command; true when Program Manager accepted it.
bool DoPMCmd(const std::string& command);
// Dispatches messages until the pending transaction is answered, Program
// Manager ends the link, or the wait limit passes (both count as a
// rejection).
void WaitForProgMan();

// The title window's DDE handlers; TRUE when `message` was one of them.
BOOL HandleProgManDde(HWND title, UINT message, WPARAM wParam, LPARAM lParam);
