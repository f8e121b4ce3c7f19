// Basic types, handles and packing macros of the programming interface the
// programs are written against. Our own declarations; widths follow the
// 16-bit interface where the programs' data depends on them (WORD, ATOM,
// COLORREF), and pointer width where a value may carry a pointer (WPARAM,
// LPARAM, LRESULT, window longs).
#pragma once

#include <cstddef>
#include <cstdint>

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK
#define EXPORT

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int BOOL;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef int* LPINT;
typedef int HFILE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

// Handles are distinct opaque pointer types; their values are small
// integers handed out by the platform's handle tables, never addresses.
#define ZT_DECLARE_HANDLE(name) \
  struct name##__ {             \
    int unused;                 \
  };                            \
  typedef struct name##__* name

typedef void* HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HGDIOBJ;
typedef HANDLE HRSRC;
ZT_DECLARE_HANDLE(HWND);
ZT_DECLARE_HANDLE(HINSTANCE);
ZT_DECLARE_HANDLE(HTASK);
ZT_DECLARE_HANDLE(HMENU);
ZT_DECLARE_HANDLE(HDC);
ZT_DECLARE_HANDLE(HPEN);
ZT_DECLARE_HANDLE(HBRUSH);
ZT_DECLARE_HANDLE(HFONT);
ZT_DECLARE_HANDLE(HBITMAP);
ZT_DECLARE_HANDLE(HRGN);
ZT_DECLARE_HANDLE(HPALETTE);
ZT_DECLARE_HANDLE(HICON);
ZT_DECLARE_HANDLE(HCURSOR);
ZT_DECLARE_HANDLE(HHOOK);
typedef HINSTANCE HMODULE;

// A handle from its integer value and back.
template <typename H>
inline H HandleFromValue(uintptr_t value) {
  return reinterpret_cast<H>(value);
}
template <typename H>
inline uintptr_t HandleValue(H handle) {
  return reinterpret_cast<uintptr_t>(handle);
}

#define MAKELONG(low, high) ((LONG)(((DWORD)(WORD)(low)) | (((DWORD)(WORD)(high)) << 16)))
#define MAKELPARAM(low, high) ((LPARAM)(DWORD)MAKELONG(low, high))
#define MAKELRESULT(low, high) ((LRESULT)(DWORD)MAKELONG(low, high))
#define MAKEWORD(low, high) ((WORD)(((BYTE)(low)) | (((WORD)(BYTE)(high)) << 8)))
#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))

typedef struct tagPOINT {
  int x;
  int y;
} POINT, *LPPOINT;

typedef struct tagSIZE {
  int cx;
  int cy;
} SIZE, *LPSIZE;

typedef struct tagRECT {
  int left;
  int top;
  int right;
  int bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

// The point packed into a mouse message's lParam (two signed 16-bit values).
inline POINT MAKEPOINT(LPARAM l) {
  return POINT{(int16_t)LOWORD(l), (int16_t)HIWORD(l)};
}

// Pointer-sized signed integer (a dialog procedure's result can carry a
// handle).
typedef intptr_t INT_PTR;
