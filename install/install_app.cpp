/*
 * Hooks the Program Manager step into the install sequence, then creates the title window with
 * StartInstall as its handler.
 */
#include "install/install_app.h"

#include <memory>

#include "install/pm_group.h"
#include "install/sequence.h"
#include "install/start_install.h"
#include "install/title_window.h"

void InstallApp::InitMainWindow() {
  installSeams.setUpPMGroup = SetUpPMGroupStep;
  SetMainWindow(std::make_unique<TitleWindow>(StartInstall));
}
