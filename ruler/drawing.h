// The drawing objects of the clock program: made once, shared by every
// part that draws, rebuilt only when a colour or font slot or the system
// colours change. A null handle means the object was not made; releases
// skip it.
#pragma once

#include "winapi.h"

// From the colour slots (UpdateColourObjects).
extern HBRUSH borderBrush;  // also the ruler window's class background
extern HBRUSH rulerForegroundBrush;
extern HBRUSH rulerBackgroundBrush;
extern HBRUSH symbolBrush;
extern HBRUSH symbolOutlineBrush;
extern HPEN divisionsPen;
extern HBRUSH todayBrush;
extern HBRUSH weekendBrush;

// From the font slots (UpdateFonts).
extern HFONT rulerFont;
extern HFONT dateTimeFont;

// From system colours and fixed values.
extern HBRUSH buttonFaceBrush;  // COLOR_BTNFACE
extern HPEN activeFramePen;     // COLOR_ACTIVEBORDER
extern HPEN shadowPen;          // RGB(130, 130, 130), never rebuilt

// Bitmaps from the program's resources; the first three recoloured.
extern HBITMAP roundButtonsBitmap;  // "RoundButtons", 192 x 18
extern HBITMAP cpButtonsBitmap;     // "CPButtons", 128 x 32, not recoloured
extern HBITMAP qzBitmap;            // "QZ", 126 x 28
extern HBITMAP tickBitmap;          // "TICK", 11 x 14

// The colour of the bitmaps' areas that take the button face.
constexpr COLORREF TransparentYellow = RGB(255, 255, 0);
constexpr COLORREF ShadowColour = RGB(130, 130, 130);

// release: deletes the seven colour-slot objects other than the border
// brush; create: makes all eight from the slots and gives the ruler window
// class the new border brush; dropOldClassBrush: deletes the border brush
// there was before.
void UpdateColourObjects(BOOL release, BOOL create, BOOL dropOldClassBrush);
// release: deletes both fonts; create: makes them from the font slots.
void UpdateFonts(BOOL release, BOOL create);

// Start-up and shut-down of the objects made from system colours and
// fixed values, and of the bitmaps.
void CreateSystemObjects();
void DeleteSystemObjects();
void DeleteBitmaps();
// WM_SYSCOLORCHANGE: new button-face brush and active-frame pen, the
// bitmaps recoloured, the 3-D controls library told.
void SystemColoursChanged();
// Forgets every handle above without deleting it: for a session whose
// objects were deleted or went with the graphics it was made on.
void ResetDrawingObjects();
