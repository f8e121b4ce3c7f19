#include "install/install_app.h"

#include <memory>

#include "install/start_install.h"
#include "install/title_window.h"

void InstallApp::InitMainWindow() {
  SetMainWindow(std::make_unique<TitleWindow>(StartInstall));
}
