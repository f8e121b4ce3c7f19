/*
 * Makes and frees the GDI brushes, pens, fonts and bitmaps that the drawing code shares through
 * global handles. Objects from the colour and font slots are rebuilt under release and create
 * flags, those from system colours by SystemColoursChanged. Creating overwrites a handle without
 * freeing it, so a rebuild of live objects has to ask for the release as well. The border brush is
 * handled apart from the rest, because the ruler's window class refers to it as its background.
 */
#include "ruler/drawing.h"

#include <cstring>
#include <initializer_list>

#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/bitmaps.h"

HBRUSH borderBrush = nullptr;
HBRUSH rulerForegroundBrush = nullptr;
HBRUSH rulerBackgroundBrush = nullptr;
HBRUSH symbolBrush = nullptr;
HBRUSH symbolOutlineBrush = nullptr;
HPEN divisionsPen = nullptr;
HBRUSH todayBrush = nullptr;
HBRUSH weekendBrush = nullptr;
HFONT rulerFont = nullptr;
HFONT dateTimeFont = nullptr;
HBRUSH buttonFaceBrush = nullptr;
HPEN activeFramePen = nullptr;
HPEN shadowPen = nullptr;
HBITMAP roundButtonsBitmap = nullptr;
HBITMAP cpButtonsBitmap = nullptr;
HBITMAP qzBitmap = nullptr;
HBITMAP tickBitmap = nullptr;

template <typename H>
static void Release(H& object) {
  // The object should no longer be selected into a device context here. Clearing the handle
  // afterwards makes a second release do nothing.
  if (object) DeleteObject(object);
  object = nullptr;
}

void UpdateColourObjects(BOOL release, BOOL create, BOOL dropOldClassBrush) {
  // Remembered before the create step overwrites the handle, since the class refers to this brush
  // until SetClassLong has run. When nothing is created the two handles stay equal and the brush
  // is kept.
  HBRUSH oldBorder = borderBrush;
  if (release) {
    Release(rulerForegroundBrush);
    Release(rulerBackgroundBrush);
    Release(symbolBrush);
    Release(symbolOutlineBrush);
    Release(divisionsPen);
    Release(todayBrush);
    Release(weekendBrush);
  }
  if (create) {
    borderBrush = CreateSolidBrush(colours[BorderColour]);
    rulerForegroundBrush = CreateSolidBrush(colours[RulerForegroundColour]);
    rulerBackgroundBrush = CreateSolidBrush(colours[RulerBackgroundColour]);
    symbolBrush = CreateSolidBrush(colours[ReminderSymbolColour]);
    symbolOutlineBrush = CreateSolidBrush(colours[SymbolOutlineColour]);
    divisionsPen = CreatePen(PS_SOLID, 1, colours[TimeDivisionsColour]);
    todayBrush = CreateSolidBrush(colours[TodayColour]);
    weekendBrush = CreateSolidBrush(colours[WeekendColour]);
    // The brushes can be made before the ruler window exists; there is then no class to update
    // through it.
    if (rulerWindow && IsWindow(rulerWindow))
      SetClassLong(rulerWindow, GCW_HBRBACKGROUND, static_cast<LONG_PTR>(HandleValue(borderBrush)));
  }
  // Only now that the class holds the new brush may the old one go.
  if (dropOldClassBrush && oldBorder && oldBorder != borderBrush) DeleteObject(oldBorder);
}

static HFONT FontFromSlot(const FontDescription& d) {
  const LOGFONT lf = LogFontOf(d);
  return CreateFontIndirect(&lf);
}

void UpdateFonts(BOOL release, BOOL create) {
  if (release) {
    Release(rulerFont);
    Release(dateTimeFont);
  }
  if (create) {
    rulerFont = FontFromSlot(fonts[RulerFont]);
    dateTimeFont = FontFromSlot(fonts[DateTimeFont]);
  }
}

// Overwrites its three handles, so a second call needs DeleteSystemObjects first or the earlier
// objects are lost.
void CreateSystemObjects() {
  buttonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  shadowPen = CreatePen(PS_SOLID, 1, ShadowColour);
  activeFramePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_ACTIVEBORDER));
}

void DeleteSystemObjects() {
  Release(shadowPen);
  Release(activeFramePen);
  Release(buttonFaceBrush);
}

void DeleteBitmaps() {
  Release(roundButtonsBitmap);
  Release(cpButtonsBitmap);
  Release(qzBitmap);
  Release(tickBitmap);
}

// The shadow pen is left alone, because its colour is a constant and does not follow the system.
void SystemColoursChanged() {
  Release(buttonFaceBrush);
  buttonFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  Release(activeFramePen);
  activeFramePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_ACTIVEBORDER));
  LoadButtonBitmaps();
  Ctl3dColorChange();
}

// Only for handles that no longer own anything: clearing a live one loses the object, as it can
// then not be released through here.
void ResetDrawingObjects() {
  for (HBRUSH* brush : {&borderBrush, &rulerForegroundBrush, &rulerBackgroundBrush, &symbolBrush,
                        &symbolOutlineBrush, &todayBrush, &weekendBrush, &buttonFaceBrush})
    *brush = nullptr;
  for (HPEN* pen : {&divisionsPen, &activeFramePen, &shadowPen}) *pen = nullptr;
  rulerFont = dateTimeFont = nullptr;
  for (HBITMAP* bitmap : {&roundButtonsBitmap, &cpButtonsBitmap, &qzBitmap, &tickBitmap})
    *bitmap = nullptr;
}
