// The installer's state before its Program Manager step, as the tests and
// the benchmark of that step set it up, and the answers they give for the
// user. Header only: its users link the installer's library.
#pragma once

#include "install/install_state.h"
#include "install/pm_group.h"

namespace zt::test {

// The product Zentraver with ZENTRAVE.EXE in C:\ZENTRAVE\, no group chosen
// yet, and the step's question and GROUP dialog run by the calls given.
inline void ReadyForGroupStep(int (*messageBox)(HWND, LPCSTR, LPCSTR, UINT),
                              int (*runGroupDialog)(winobj::Window&)) {
  installState = InstallState{};
  installState.product = "Zentraver";
  installState.program = "ZENTRAVE.EXE";
  installState.targetDir = "C:\\ZENTRAVE\\";
  pmGroupState = PMGroupState{};
  pmGroupSeams = PMGroupSeams{};
  pmGroupSeams.messageBox = messageBox;
  pmGroupSeams.runGroupDialog = runGroupDialog;
}

// The question answered Yes.
inline int SayYes(HWND, LPCSTR, LPCSTR, UINT) {
  return IDYES;
}
// The GROUP dialog left with OK on the product's name.
inline int ChooseTheProduct(winobj::Window&) {
  pmGroupState.groupName = "Zentraver";
  return 1;
}

}  // namespace zt::test
