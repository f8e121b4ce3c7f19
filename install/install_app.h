// The application object "Install": its main window is the title window,
// whose WM_STARTINSTALL runs the installation.
#pragma once

#include "winobj/application.h"

class InstallApp : public winobj::Application {
 public:
  InstallApp() : Application("Install") {}

 protected:
  void InitMainWindow() override;
};
