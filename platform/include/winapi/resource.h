// Resources carried inside the program: finding, loading and locking them,
// and the string tables.
#pragma once

#include "winapi/types.h"

// A resource name or type given by number instead of by text.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)

// Predefined resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// Finds a resource of the running program by name and type. Either may be
// a text ("MainDialog", compared without regard to case; "#102" means
// number 102) or a number made with MAKEINTRESOURCE. The program is the
// only module of its process, so every instance handle, null included,
// names it. Returns null when there is no such resource.
HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// Makes a found resource available; returns null for a bad handle.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
// The first byte of a loaded resource. Resource memory is read-only.
LPVOID LockResource(HGLOBAL resource);
// Locks are not counted (the data never moves): nonzero while the handle
// is loaded, zero for a freed or bad handle.
BOOL UnlockResource(HGLOBAL resource);
// Releases a loaded resource; zero on success.
BOOL FreeResource(HGLOBAL resource);
// The size of a resource in bytes, 0 for a bad handle.
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);

// Copies string `id` of the program's string tables into `buffer`, at most
// `bufferMax` - 1 characters and a NUL; returns the number of characters
// copied, 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// TRUE when the running program's file carries the integrity checksum the
// build stamped into it and the checksum still matches: any changed byte,
// a file never stamped or one without the checksum's slot gives FALSE.
// Every instance handle, null included, names the running program.
BOOL VerifyModuleChecksum(HINSTANCE instance);
