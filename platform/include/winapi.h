// The programming interface the programs are written against: one include
// for everything. Each part is declared in its own header under winapi/.
#pragma once

#include "winapi/types.h"
#if __has_include("winapi/styles.h")
#include "winapi/styles.h"
#endif
#if __has_include("winapi/resource.h")
#include "winapi/resource.h"
#endif
#if __has_include("winapi/kernel.h")
#include "winapi/kernel.h"
#endif
#if __has_include("winapi/gdi.h")
#include "winapi/gdi.h"
#endif
#if __has_include("winapi/user.h")
#include "winapi/user.h"
#endif
#if __has_include("winapi/dialogs.h")
#include "winapi/dialogs.h"
#endif
#if __has_include("winapi/mmsystem.h")
#include "winapi/mmsystem.h"
#endif
#if __has_include("winapi/commdlg.h")
#include "winapi/commdlg.h"
#endif
#if __has_include("winapi/ctl3d.h")
#include "winapi/ctl3d.h"
#endif
#if __has_include("winapi/ver.h")
#include "winapi/ver.h"
#endif
#if __has_include("winapi/exec.h")
#include "winapi/exec.h"
#endif
#if __has_include("winapi/shell.h")
#include "winapi/shell.h"
#endif
#if __has_include("winapi/dde.h")
#include "winapi/dde.h"
#endif
