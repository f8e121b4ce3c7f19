// The version library: reading a program file's version information from
// the file on disk, finding where a file belongs, and installing it only
// when its version allows.
#pragma once

#include "winapi/types.h"

// VerFindFile flags and result bits.
#define VFFF_ISSHAREDFILE 0x0001

#define VFF_CURNEDEST 0x0001     // the copy found is not in the destination
#define VFF_FILEINUSE 0x0002     // the copy found is a running program
#define VFF_BUFFTOOSMALL 0x0004  // a buffer could not hold its directory

// VerInstallFile flags.
#define VIFF_FORCEINSTALL 0x0001   // install whatever the versions say
#define VIFF_DONTDELETEOLD 0x0002  // keep a copy found outside the destination

// VerInstallFile result bits.
#define VIF_TEMPFILE 0x00000001L  // a temporary copy was left in the destination
#define VIF_MISMATCH 0x00000002L  // the two files differ in what the flags below name
#define VIF_SRCOLD 0x00000004L
#define VIF_DIFFLANG 0x00000008L
#define VIF_DIFFCODEPG 0x00000010L
#define VIF_DIFFTYPE 0x00000020L
#define VIF_WRITEPROT 0x00000040L
#define VIF_FILEINUSE 0x00000080L
#define VIF_OUTOFSPACE 0x00000100L
#define VIF_ACCESSVIOLATION 0x00000200L
#define VIF_SHARINGVIOLATION 0x00000400L
#define VIF_CANNOTCREATE 0x00000800L
#define VIF_CANNOTDELETE 0x00001000L
#define VIF_CANNOTRENAME 0x00002000L
#define VIF_CANNOTDELETECUR 0x00004000L
#define VIF_OUTOFMEMORY 0x00008000L
#define VIF_CANNOTREADSRC 0x00010000L
#define VIF_CANNOTREADDST 0x00020000L
#define VIF_BUFFTOOSMALL 0x00040000L

// The fixed part of the version information ("\" in VerQueryValue).
#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L
#define VFT_DRV 0x00000003L
#define VFT_FONT 0x00000004L

// Where `fileName` should go and where a copy of it is now. The
// destination is the system directory for a shared file, otherwise
// `appDir`; the current directory is the first of the Windows directory
// (`winDir`, or the system's own when NULL or empty), the system directory
// and `appDir` that holds the file, empty when none does. Each length is
// the buffer's size on entry and the size needed (with the NUL) on return.
UINT VerFindFile(UINT flags, LPCSTR fileName, LPCSTR winDir, LPCSTR appDir, LPSTR curDir,
                 UINT* curDirLen, LPSTR destDir, UINT* destDirLen);

// Installs srcDir\srcFileName as destDir\destFileName: the source is copied
// to a temporary file in destDir, which then replaces the target in one
// step, keeping the source's mode bits. Unless VIFF_FORCEINSTALL is given,
// a source older than the copy in `curDir` (or of another language, code
// page or file type) is not installed: the temporary copy is left,
// VIF_TEMPFILE is set and its name is returned in `tmpFile`. 0 on success.
DWORD VerInstallFile(UINT flags, LPCSTR srcFileName, LPCSTR destFileName, LPCSTR srcDir,
                     LPCSTR destDir, LPCSTR curDir, LPSTR tmpFile, UINT* tmpFileLen);

// The size of the file's version information, 0 when it has none or it is
// damaged. `handle` is set to 0.
DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle);
// Copies up to `length` bytes of the file's version information to `data`.
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD length, void* data);
// Finds a value in version information read by GetFileVersionInfo: "\"
// (the VS_FIXEDFILEINFO), "\VarFileInfo\Translation",
// "\StringFileInfo\040904E4\FileVersion" and the like. Keys compare
// without regard to case.
BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* length);
