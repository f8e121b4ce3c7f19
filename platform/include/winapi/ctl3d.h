// The 3-D controls library: while a program is registered and has asked
// for automatic subclassing, the dialogs it creates get the
// three-dimensional look (button-face backgrounds, sunken edit and list
// frames, etched group boxes). Dialogs made before keep their look.
#pragma once

#include "winapi/types.h"

// Registers the program; FALSE when it was registered already.
BOOL Ctl3dRegister(HINSTANCE instance);
// Gives the 3-D look to every dialog the registered program creates from
// now on; FALSE when the program is not registered.
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
// Ends the registration; later dialogs have the plain look.
BOOL Ctl3dUnregister(HINSTANCE instance);
// The system colours changed: the library's brushes follow them and open
// dialogs are repainted. Always TRUE.
BOOL Ctl3dColorChange(void);
// Whether the program is registered.
BOOL Ctl3dEnabled(void);
