/*
 * Fills a combo box with the known groups, preselects the product's own name and accepts what the
 * user picks or types. The list comes from pmGroupState, and the chosen name goes back there
 * before the dialog ends. Both the OK button and a double click in the list end in Ok, so the name
 * check covers both.
 */
#include "install/group_dialog.h"

#include "install/dialogs.h"
#include "install/install_state.h"
#include "install/pm_group.h"

namespace {

// Adds `name` unless an item equals it as a whole, ignoring case; its index.
LRESULT FindOrAdd(HWND combo, const char* name) {
  // The -1 starts the search at the first item.
  const LRESULT found = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(name));
  if (found != CB_ERR) return found;
  return SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

bool Listed(HWND combo, const char* name) {
  return SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(name)) != CB_ERR;
}

}  // namespace

std::string GroupNameFault(const std::string& name) {
  for (const char c : name) {
    if (c == '"') return "A group name cannot contain a double quote (\").";
    // Where char is signed, letters from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return "A group name cannot contain a control character.";
  }
  return {};
}

void GroupDialog::SetupWindow() {
  PlaceBelowTitles(Handle());
  HWND combo = GetDlgItem(Handle(), IDC_GROUP_LIST_BOX);
  const PMGroupState& s = pmGroupState;
  // Without a list from Program Manager the product's name is the only entry.
  if (s.groupList)
    for (int i = 0; i < s.groupCount; ++i)
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.groupList->entries[i]));
  const LRESULT product = FindOrAdd(combo, installState.product.c_str());
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(product), 0);
  // The hint stays visible only when a group "Startup" is in the list.
  if (!Listed(combo, "Startup")) ShowWindow(GetDlgItem(Handle(), IDC_GROUP_STARTUP_HINT), SW_HIDE);
}

void GroupDialog::Ok() {
  char name[kMaxGroupName + 1] = {};
  SendDlgItemMessage(Handle(), IDC_GROUP_LIST_BOX, WM_GETTEXT, sizeof name,
                     reinterpret_cast<LPARAM>(name));
  const std::string fault = GroupNameFault(name);
  if (!fault.empty()) {
    MessageBeep(MB_ICONEXCLAMATION);
    pmGroupSeams.messageBox(Handle(), (fault + "\r\n\r\nPlease type another name.").c_str(),
                            "Install", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(Handle(), IDC_GROUP_LIST_BOX));
    // The dialog stays open, with pmGroupState.groupName unchanged, until a name passes.
    return;
  }
  pmGroupState.groupName = name;
  End(1);
}

void GroupDialog::OnList(winobj::Message& m) {
  // The notification code is in the high word of lParam, as 16-bit Windows packs WM_COMMAND.
  if (HIWORD(m.lParam) == CBN_DBLCLK) Ok();
}

int RunGroupDialog(winobj::Window& owner) {
  GroupDialog dialog(&owner);
  return dialog.Execute();
}
