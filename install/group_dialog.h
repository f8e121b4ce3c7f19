// GROUP: the choice of the Program Manager group, from the list Program
// Manager sent or typed by the user.
#pragma once

#include <string>

#include "winapi.h"
#include "winobj/dialog.h"

constexpr int IDC_GROUP_LIST_BOX = 101;
constexpr int IDC_GROUP_STARTUP_HINT = 102;

// Why `name` cannot be a group name, or empty when it can. A double quote
// would end the name's quoted argument in Program Manager's commands, and
// control characters have no place in a name.
std::string GroupNameFault(const std::string& name);

class GroupDialog : public winobj::Dialog {
 public:
  explicit GroupDialog(winobj::Window* owner) : Dialog(owner, "GROUP") {}

 protected:
  void SetupWindow() override;
  void Ok() override;
  bool Respond(winobj::Message& m) override { return Table::Dispatch(*this, m); }

 private:
  void OnList(winobj::Message& m);
  using Table = winobj::ResponseTable<GroupDialog,
                                      winobj::OnCommand<IDC_GROUP_LIST_BOX, &GroupDialog::OnList>>;
};

// Runs GROUP modally, owned by `owner`; 1 when a group was chosen (its name
// is then in the step's state).
int RunGroupDialog(winobj::Window& owner);
