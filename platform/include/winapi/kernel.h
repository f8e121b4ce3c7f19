// KERNEL: drives and directories, files, profiles, global memory, atoms,
// strings, the tick count and the local date and time.
//
// Texts are bytes of the Windows character set; paths are DOS paths
// ("C:\WINDOWS\WIN.INI"), matched without regard to case and mapped onto
// host directories (see docs/architecture/kernel.md).
#pragma once

#include <cstdarg>

#include "winapi/types.h"

// ---------------------------------------------------------------- files

#define HFILE_ERROR ((HFILE)-1)

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// Access modes of _lopen (the OF_SHARE_ flags may be or-ed in).
#define READ 0
#define WRITE 1
#define READ_WRITE 2

// Origins of _llseek.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define OFS_MAXPATHNAME 128

typedef struct tagOFSTRUCT {
  BYTE cBytes;      // size of the structure
  BYTE fFixedDisk;  // nonzero when the file is on a fixed disk
  WORD nErrCode;    // DOS error code when the call failed
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];  // full DOS path of the file
} OFSTRUCT, *LPOFSTRUCT;

// DOS error codes (OFSTRUCT.nErrCode and the Dos* calls below).
#define DOSERR_NONE 0
#define DOSERR_INVALID_FUNCTION 1
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN_FILES 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_HANDLE 6
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_CURRENT_DIRECTORY 16
#define DOSERR_NOT_SAME_DEVICE 17
#define DOSERR_NO_MORE_FILES 18
#define DOSERR_WRITE_PROTECT 19
#define DOSERR_SHARING_VIOLATION 32
#define DOSERR_DISK_FULL 39
#define DOSERR_FILE_EXISTS 80
#define DOSERR_CANNOT_MAKE 82

HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT ofs, UINT style);
HFILE _lopen(LPCSTR path, int mode);
// attribute: 0 normal, 1 read-only (hidden and system are accepted).
HFILE _lcreat(LPCSTR path, int attribute);
// Byte count read, or (UINT)HFILE_ERROR.
UINT _lread(HFILE file, LPVOID buffer, UINT count);
// Byte count written (less than asked when the disk is full), or
// (UINT)HFILE_ERROR. A count of 0 cuts the file at the current position.
UINT _lwrite(HFILE file, LPCVOID buffer, UINT count);
long _hread(HFILE file, LPVOID buffer, long count);
long _hwrite(HFILE file, LPCVOID buffer, long count);
// New position from the start of the file, or HFILE_ERROR.
LONG _llseek(HFILE file, LONG offset, int origin);
// 0 on success, HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE file);

// ------------------------------------------------ drives and directories

#define DRIVE_CANNOTDETERMINE 0
#define DRIVE_DOESNOTEXIST 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4

// drive: 0 = A:, 1 = B:, ...
UINT GetDriveType(int drive);
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);
// The DOS path of the running program's executable; hInstance is ignored.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);

#define TF_FORCEDRIVE 0x80
// A unique name in the temporary directory C:\WINDOWS\TEMP (or the root
// of `drive` when TF_FORCEDRIVE is set): "~" + prefix (3 characters) +
// hex number + ".TMP". With unique 0 the file is created; returns the
// number used, 0 on failure.
int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName);

// The DOS file and directory services. They return 0 or a DOS error code
// (DOSERR_ above) unless noted.
// Sets the current directory of the path's drive ("C:\A" for drive C:);
// the current drive stays as it is. DOSERR_PATH_NOT_FOUND when the path is
// no directory.
int DosChangeDir(LPCSTR path);
int DosSetCurrentDrive(int drive);  // 0 = A:
int DosGetCurrentDrive(void);       // 0 = A:
// Current directory of a drive (0 = current drive, 1 = A:, ...) as a full
// DOS path "C:\DIR" (the root is "C:\").
int DosGetCurrentDir(int drive, LPSTR buffer, UINT size);
// DOSERR_ACCESS_DENIED when the name exists, DOSERR_PATH_NOT_FOUND when
// its parent does not.
int DosMakeDir(LPCSTR path);
int DosRemoveDir(LPCSTR path);   // the directory must be empty and no drive's current one
int DosDeleteFile(LPCSTR path);  // read-only files are refused
// Never replaces an existing file; both paths on the same drive.
int DosRenameFile(LPCSTR oldPath, LPCSTR newPath);

// Replaces the whole contents of the file `path` by `size` bytes in one
// step, so that the file is at every moment the old one or the new one
// whole: the bytes go to a new file beside the file (beside the target of
// a symbolic link, which stays a link), are flushed to the disk and take
// the old file's place by a rename. The old file's permissions and, where
// the system allows, its group are kept. A missing file is created; a
// read-only one is refused (DOSERR_ACCESS_DENIED) and left as it is; a
// write that does not fit gives DOSERR_DISK_FULL. On any failure the old
// file is untouched and nothing is left beside it.
int DosReplaceFileContents(LPCSTR path, LPCVOID data, DWORD size);
// Between DosDeferFlushes(TRUE) and the matching DosDeferFlushes(FALSE)
// (they nest), DosReplaceFileContents renames its new file into place
// without waiting for the disk, and the files so replaced are flushed once
// each when the outermost deferral ends: a chain of saves of one file costs
// one flush. A program ended in between loses nothing (the system holds the
// data); only a power cut inside the chain can.
void DosDeferFlushes(BOOL defer);

// Between DosDeferProfileWrites(TRUE) and the matching FALSE (they nest),
// the profile writes of this program are collected: reads see them at once,
// and at the outermost end each profile changed is rewritten once, its
// changes applied to the file as it is then (another program's writes in
// between are kept). A program ended in between leaves each file as it was
// before the first of them.
void DosDeferProfileWrites(BOOL defer);

// File attributes.
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// Attributes of a file or directory, or -1 when it does not exist.
int DosGetFileAttributes(LPCSTR path);

typedef struct tagDOSFINDDATA {
  BYTE attrib;
  WORD wr_time;  // DOS packed time: hour << 11 | minute << 5 | second / 2
  WORD wr_date;  // DOS packed date: (year - 1980) << 9 | month << 5 | day
  DWORD size;
  char name[256];  // name of the file as stored
  DWORD reserved;  // search handle; use only through the calls below
} DOSFINDDATA, *LPDOSFINDDATA;

// Wildcards '*' and '?' in the last component of `pattern`. Files match
// always; directories only when attributes has _A_SUBDIR. Returns 0 and
// the first match, or DOSERR_FILE_NOT_FOUND / DOSERR_PATH_NOT_FOUND.
int DosFindFirst(LPCSTR pattern, UINT attributes, LPDOSFINDDATA found);
// 0 and the next match, or DOSERR_NO_MORE_FILES (the search is then closed).
int DosFindNext(LPDOSFINDDATA found);
// Ends a search early.
void DosFindClose(LPDOSFINDDATA found);

// ---------------------------------------------------------------- profiles

// A file name without a directory lives in the Windows directory.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// The same on WIN.INI in the Windows directory.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
// WIN.INI [intl] is written from the host's locale (LC_TIME) on its first
// use when the file has no such section; with the C locale or one that is
// not installed nothing is written and the documented defaults stand.
//
// The value of an [intl] date or time key ("iDate", "sDate", "sShortDate",
// "sLongDate", "iTime", "sTime", "s1159", "s2359", "iTLZero") as the
// host's locale gives it, or its documented US default where the locale
// gives none. The characters copied; 0 and an empty text for another key.
int GetHostIntlFormat(LPCSTR key, LPSTR buffer, int size);

// ---------------------------------------------------------- global memory

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// Bits of GlobalFlags.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000

// Handles are nonzero and below 0x10000, so one fits in 16 bits of an
// lParam.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL memory, DWORD bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);   // nonzero while still locked
HGLOBAL GlobalFree(HGLOBAL memory);  // NULL on success
DWORD GlobalSize(HGLOBAL memory);    // 0 for an invalid handle
UINT GlobalFlags(HGLOBAL memory);
// The handle of a block from the address GlobalLock returned, or NULL.
HGLOBAL GlobalHandle(LPCVOID address);

// ------------------------------------------------------------------ atoms

#define MAKEINTATOM(i) ((LPCSTR)(UINT_PTR)(WORD)(i))
#define MAXINTATOM 0xC000

// String atoms are 0xC000-0xFFFF and reference-counted; integer atoms
// ("#123" or MAKEINTATOM(123)) are 1-0xBFFF and are their own value.
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);  // 0 on success, else the atom
ATOM GlobalFindAtom(LPCSTR name);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
// The same on the program's local atom table.
ATOM AddAtom(LPCSTR name);
ATOM DeleteAtom(ATOM atom);
ATOM FindAtom(LPCSTR name);
UINT GetAtomName(ATOM atom, LPSTR buffer, int size);

// ---------------------------------------------------------------- strings

// %[-][0][#][width][.precision][l|h]{d,i,u,x,X,c,s} and %%. The 'l' size
// takes a 32-bit LONG or DWORD argument, as in the 16-bit interface (an
// int or UINT argument prints the same). At most 1024 characters are
// stored; returns the number stored, not counting the NUL.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args);

// a * b / c with a 64-bit intermediate, rounded to nearest with halves
// away from zero; -1 when c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

LPSTR lstrcpy(LPSTR dest, LPCSTR src);
// Copies at most size - 1 characters and always ends with a NUL.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size);
LPSTR lstrcat(LPSTR dest, LPCSTR src);
int lstrlen(LPCSTR text);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// In place, in the Windows character set. A pointer value below 0x100 is
// one character, converted and returned in the pointer's low byte.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);

// ----------------------------------------------------------------- time

// Milliseconds since the platform's clock started (virtual in tests).
DWORD GetTickCount(void);
DWORD GetCurrentTime(void);

typedef struct tagDOSDATETIME {
  WORD year;       // e.g. 1996
  BYTE month;      // 1-12
  BYTE day;        // 1-31
  BYTE dayofweek;  // 0 = Sunday
  BYTE hour;       // 0-23
  BYTE minute;     // 0-59
  BYTE second;     // 0-59
} DOSDATETIME, *LPDOSDATETIME;

// The local date and time now (virtual in tests), date and time read at
// one moment so that the two agree across midnight.
void DosGetDateTime(LPDOSDATETIME now);

// How far the local time `minuteOfDay` (minutes after midnight) of the
// given date lies inside a gap the clock's spring change to summer time
// skips: the minutes from it on to the first local time the clock shows
// that day, 0 for a time that exists. By the host's time zone rules, under
// the virtual clock too.
UINT GetSkippedLocalMinutes(WORD year, UINT month, UINT day, UINT minuteOfDay);

// The host's time zone by its time zone database name ("Europe/Berlin"),
// for calendar files other programs read. The length copied, or 0 when the
// host's zone has no such name (POSIX rules in TZ) or it does not fit.
UINT GetHostTimeZoneName(LPSTR buffer, UINT size);
// The host's time zone: its name and the abbreviation and offset in force
// now ("Europe/Berlin, CET, UTC+01:00"). The characters copied.
int GetHostTimeZoneText(LPSTR buffer, int size);
// Whether this user may set the clock through the host's time service.
BOOL CanSetHostClock(void);
// Sets the local date and time through the host's time service (the
// virtual clock in tests); FALSE when the date or time is no real one or
// the service refused.
BOOL SetHostLocalTime(const DOSDATETIME* time);
