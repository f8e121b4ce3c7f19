#include "install/start_install.h"

#include "install/title_window.h"
#include "winapi.h"

void StartInstall(TitleWindow& title) { PostMessage(title.Handle(), WM_CLOSE, 0, 0); }
