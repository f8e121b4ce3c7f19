// The handler of WM_STARTINSTALL: the integrity check, WELCOME, the install
// sequence, and the closing of the title window.
#pragma once

class TitleWindow;

void StartInstall(TitleWindow& title);
