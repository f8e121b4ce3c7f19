// GDI: device contexts, pens, brushes, fonts, bitmaps, regions, drawing
// and text output.
#pragma once

#include "winapi/types.h"

// ---- Colour ---------------------------------------------------------------

#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r)) | (((WORD)(BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
// RGB keeps red in the low byte, so RGB(255, 128, 0) is 0x000080FF and GetGValue shifts out 0x80.
// The top byte is ignored here, which makes CLR_INVALID split into 255, 255, 255; compare with it
// before splitting.
#define GetRValue(c) ((BYTE)((c)&0xFF))
#define GetGValue(c) ((BYTE)(((c) >> 8) & 0xFF))
#define GetBValue(c) ((BYTE)(((c) >> 16) & 0xFF))
// RGB leaves the top byte zero, so no colour it builds can equal this value.
#define CLR_INVALID 0xFFFFFFFF

// ---- Stock objects --------------------------------------------------------

#define WHITE_BRUSH 0
// Indexes for GetStockObject, with gaps at 9 and 15. Stock objects belong to the system, so a
// caller need not delete them.
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16

// ---- Object types (GetObjectType) ---------------------------------------

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
// A memory DC has its own type, so a test for "is a DC" has to accept both this and OBJ_DC.
#define OBJ_MEMDC 10

// ---- Pens and brushes -----------------------------------------------------

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
// Keeps a thick outline inside the shape's bounding rectangle instead of centring it on the edge.
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // Only x counts, as the pen width; y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Has no meaning for BS_SOLID and BS_NULL.
  int lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

// Width 0 gives a line one pixel wide. The caller owns the pen and frees it with DeleteObject once
// no DC has it selected.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// ---- Objects --------------------------------------------------------------

HGDIOBJ GetStockObject(int index);
// For a pen, brush, font or bitmap the result is the object it replaces. Keep that and select it
// back before deleting the new one.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
// SelectObject of a region: the clip region becomes a copy of it; returns
// the region type as for SelectClipRgn (cast to HGDIOBJ), or null.

// ---- Device contexts ------------------------------------------------------

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
// Colour depth is BITSPIXEL times PLANES: 4 planes of 1 bit make 16 colours, as does 1 plane of 4
// bits.
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define RASTERCAPS 38
// The RC_ values are bits to test in the RASTERCAPS result, not indexes for GetDeviceCaps.
#define RC_BITBLT 0x0001
#define RC_STRETCHBLT 0x0800

// A new memory DC holds a 1 by 1 monochrome bitmap, so select a real bitmap before drawing into
// it.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
// Restoring a level also discards those saved after it. With levels 1, 2 and 3 saved, -1 restores
// 3, while 2 restores 2 and drops 3.
BOOL RestoreDC(HDC dc, int saved);  // saved < 0: relative to the newest
int GetDeviceCaps(HDC dc, int index);

// ---- Colours, modes, position ---------------------------------------------

#define TRANSPARENT 1
#define OPAQUE 2

// Each mode minus 1 is a truth table whose bit (2 * pen + destination) is the result. R2_XORPEN is
// 7, so 6 or binary 0110: set where exactly one of the two is set. Drawing twice in that mode
// therefore restores the picture.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ALTERNATE fills areas reached after an odd number of edge crossings, WINDING those with a
// nonzero winding count. The centre of a five-pointed star drawn in one stroke stays empty with
// the first and is filled with the second.
#define ALTERNATE 1
#define WINDING 2

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
// The background colour shows behind text and in the gaps of dashed lines only in OPAQUE mode.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
COLORREF GetNearestColor(HDC dc, COLORREF color);
// The previous position packed as MAKELONG(x, y).
DWORD MoveTo(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Each coordinate has 16 bits, x in the low word. Cast to a signed 16-bit type when unpacking, or
// -5 reads as 65531.
DWORD GetCurrentPosition(HDC dc);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT position);

// ---- Regions and clipping -------------------------------------------------

#define ERROR 0
// An empty region is a success with a nonzero result, so compare with NULLREGION to detect
// emptiness.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// Takes source2 away from source1, so the order of the sources matters here.
#define RGN_DIFF 4
#define RGN_COPY 5

// The right and bottom edges are excluded: (0, 0, 10, 10) covers pixels 0 to 9 each way.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(LPCRECT rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(LPCRECT rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// The destination must be an existing region, whose contents are replaced; it may also be one of
// the sources.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, LPCRECT rect);
BOOL EqualRgn(HRGN region1, HRGN region2);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);

// Clip regions are in the DC's logical coordinates; null removes the clip.
int SelectClipRgn(HDC dc, HRGN region);
// Can only shrink the clip region. Bracket it with SaveDC and RestoreDC to get the wider clip
// back.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, LPRECT box);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, LPCRECT rect);

// ---- Lines and shapes -----------------------------------------------------

BOOL LineTo(HDC dc, int x, int y);
// Neither uses nor moves the current position, unlike LineTo.
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush);
int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush);
void InvertRect(HDC dc, LPCRECT rect);
// Drawn by XOR, so a second call with the same rectangle erases the first.
void DrawFocusRect(HDC dc, LPCRECT rect);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

#define FLOODFILLBORDER 0
// Fills outward while pixels have the given colour; FLOODFILLBORDER instead fills until it meets
// that colour.
#define FLOODFILLSURFACE 1
BOOL FloodFill(HDC dc, int x, int y, COLORREF border);
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);

// ---- Bitmaps and blits ----------------------------------------------------

#define SRCCOPY 0x00CC0020
// The third byte is a truth table built from pattern 0xF0, source 0xCC and destination 0xAA.
// SRCPAINT is 0xCC | 0xAA = 0xEE and SRCAND is 0xCC & 0xAA = 0x88.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

typedef struct tagBITMAP {
  int bmType;
  int bmWidth;
  int bmHeight;
  // Bytes per row after padding to 16 bits: 17 monochrome pixels take 4 bytes, not 3.
  int bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *LPBITMAP;

// bitsPerPixel 1: monochrome; otherwise a colour bitmap like the screen's.
// `bits` (may be null) holds rows padded to 16 bits, top row first.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Pass the screen's DC for a colour bitmap; a fresh memory DC still holds its monochrome one and
// yields monochrome.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, LPCVOID bits);
// From monochrome to colour, 0 bits take the destination's text colour and 1 bits its background
// colour, so set both first.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
// Has no source DC, so it suits only operations without a source, such as PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// From the program's resources: a named or numbered (MAKEINTRESOURCE)
// bitmap or icon.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);

// ---- Fonts and text -------------------------------------------------------

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

typedef struct tagLOGFONT {
  // Negative asks for a character height, positive for a cell height that includes internal
  // leading, 0 for a default. 12 points at 96 pixels per inch is -(12 * 96 / 72) = -16.
  int lfHeight;
  int lfWidth;
  // In tenths of a degree, counterclockwise: 900 runs text upwards.
  int lfEscapement;
  int lfOrientation;
  int lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  // Pitch sits in the low bits and family in the high four, so they are or-ed: FIXED_PITCH |
  // FF_MODERN is 0x31.
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

// tmPitchAndFamily bits.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

typedef struct tagTEXTMETRIC {
  int tmHeight;
  int tmAscent;
  int tmDescent;
  // Already part of tmHeight, whereas tmExternalLeading is extra: lines are spaced tmHeight +
  // tmExternalLeading apart.
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  // TMPF_FIXED_PITCH works against its name: the bit is set for a variable-pitch font and clear
  // for a fixed one.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int tmOverhang;
  int tmDigitizedAspectX;
  int tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
int GetTextFace(HDC dc, int size, LPSTR face);

// Font enumeration: each face (family null) or each style of one family.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
// The callback returns nonzero to go on and 0 to stop; `data` reaches it unchanged from
// EnumFontFamilies.
typedef int(CALLBACK* FONTENUMPROC)(const LOGFONT* font, const TEXTMETRIC* metrics, int fontType,
                                    LPARAM data);
int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data);

#define TA_NOUPDATECP 0
// Text output then starts at the current position, ignores x and y, and moves the position past
// the text.
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit, as TA_BASELINE contains TA_BOTTOM. Mask and compare the whole value:
// (align & TA_CENTER) == TA_CENTER.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                const int* advances);
// The text's width and height packed as MAKELONG(width, height).
DWORD GetTextExtent(HDC dc, LPCSTR text, int length);
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int length, LPSIZE size);
// Advance widths of the characters first..last into widths[0 .. last-first].
BOOL GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths);
// Text with tabs expanded to the given stops (pixels from `tabOrigin`; no
// stops: every 8 average character widths; one stop: every that many
// pixels). Both return MAKELONG(width, height).
LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int length, int tabCount, const int* tabStops,
                   int tabOrigin);
DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int length, int tabCount, const int* tabStops);

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// This and DT_BOTTOM take effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
// Draws nothing and resizes the rectangle to the text: several lines keep the width and move the
// bottom, a single line moves the right edge.
#define DT_CALCRECT 0x0400
// Without this flag "&" underlines the next character and "&&" prints one "&".
#define DT_NOPREFIX 0x0800

// Returns the height of the text drawn; length -1: NUL-terminated.
int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

// The system's icons, for LoadIcon(NULL, ...).
#ifndef IDI_APPLICATION
#define IDI_APPLICATION ((LPCSTR)(uintptr_t)32512)
#endif
#ifndef IDI_HAND
// A number carried in a pointer, not the address of a string, so it must not be dereferenced.
#define IDI_HAND ((LPCSTR)(uintptr_t)32513)
#endif
#ifndef IDI_QUESTION
#define IDI_QUESTION ((LPCSTR)(uintptr_t)32514)
#endif
#ifndef IDI_EXCLAMATION
#define IDI_EXCLAMATION ((LPCSTR)(uintptr_t)32515)
#endif
#ifndef IDI_ASTERISK
#define IDI_ASTERISK ((LPCSTR)(uintptr_t)32516)
#endif
