// Drawing the colour dialog: the cells of the basic and custom colours with
// the chosen one framed, the hue and saturation field with its cross, the
// luminosity bar with its arrow, and the colour being defined.
#include <vector>

#include "commdlg/colour_state.h"

namespace zt::cdlg {

namespace {

// FillRect leaves out the right and bottom edges, so a one-row rectangle needs bottom = top + 1.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// LineTo does not draw its end point, so callers pass an end one pixel beyond the last one wanted.
// The old pen goes back first because a pen still selected into a DC must not be deleted.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A sunken well around `r` with the colour inside; a black frame two
// pixels wide around it when chosen (the dialog's erase takes it away).
void DrawCell(HDC dc, RECT r, COLORREF colour, bool chosen) {
  if (chosen) {
    auto* black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT frame = r;
    // Two one-pixel frames, at distances 3 and 2 from the cell, make the thick one; distance 1 is
    // left for the well's edge.
    InflateRect(&frame, 3, 3);
    FrameRect(dc, &frame, black);
    InflateRect(&frame, -1, -1);
    FrameRect(dc, &frame, black);
  }
  Line(dc, r.left - 1, r.bottom, r.left - 1, r.top - 1, GetSysColor(COLOR_BTNSHADOW));
  Line(dc, r.left - 1, r.top - 1, r.right + 1, r.top - 1, GetSysColor(COLOR_BTNSHADOW));
  Line(dc, r.right, r.top, r.right, r.bottom + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  Line(dc, r.left, r.bottom, r.right + 1, r.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
  Fill(dc, r, colour);
}

// Builds the field as a bitmap at luminosity 120, with full saturation in the top row; an empty
// size gives null. The caller owns the result.
HBITMAP MakeRainbow(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Dividing by height - 1 makes the last row exactly 0: of 101 rows, row 50 gets 240 - 120 =
    // 120. A single row gets full saturation and avoids dividing by zero.
    int sat = kHlsMax - (height > 1 ? y * kHlsMax / (height - 1) : 0);
    for (int x = 0; x < width; ++x) {
      COLORREF c = RgbFromHls(Hls{x * kHueSteps / width, kHlsMax / 2, sat});
      // The bitmap wants red in the high colour byte and blue in the low one, the reverse of
      // COLORREF, so the channels are repacked.
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 |
          GetBValue(c);
    }
  }
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

void PaintRainbow(HWND dialog, ColourState& s, HDC dc) {
  RECT r = Pixels(dialog, RainbowUnits());
  int w = r.right - r.left, h = r.bottom - r.top;
  // Filling the bitmap converts a colour for every pixel, so it is made at the first paint and
  // kept in the state for later ones.
  if (!s.rainbow) s.rainbow = MakeRainbow(w, h);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, s.rainbow);
  BitBlt(dc, r.left, r.top, w, h, memory, 0, 0, SRCCOPY);
  // The bitmap outlives this DC, so it is deselected before the DC goes.
  SelectObject(memory, old);
  DeleteDC(memory);
  // The cross at the current hue and saturation.
  int x = r.left + s.hls.hue * w / kHueSteps;
  // Inverse of the row formula in MakeRainbow: saturation 240 lands on the top row, 0 on row h -
  // 1.
  int y = r.top + (kHlsMax - s.hls.sat) * (h - 1) / kHlsMax;
  // Each arm is four pixels long and starts clear of the centre, so the chosen colour stays
  // visible inside the cross.
  Line(dc, x - 6, y, x - 2, y, RGB(0, 0, 0));
  Line(dc, x + 2, y, x + 6, y, RGB(0, 0, 0));
  Line(dc, x, y - 6, x, y - 2, RGB(0, 0, 0));
  Line(dc, x, y + 2, x, y + 6, RGB(0, 0, 0));
  RECT frame = r;
  InflateRect(&frame, 1, 1);
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The bar's colours depend on the current hue and saturation, so it is drawn afresh row by row
// instead of being kept like the field.
void PaintLuminosity(HWND dialog, const ColourState& s, HDC dc) {
  RECT r = Pixels(dialog, LuminosityUnits());
  int h = r.bottom - r.top;
  for (int y = 0; y < h; ++y) {
    int lum = kHlsMax - (h > 1 ? y * kHlsMax / (h - 1) : 0);
    RECT row{r.left, r.top + y, r.right, r.top + y + 1};
    Fill(dc, row, RgbFromHls(Hls{s.hls.hue, lum, s.hls.sat}));
  }
  RECT frame = r;
  InflateRect(&frame, 1, 1);
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The arrow pointing at the current luminosity.
  RECT strip = Pixels(dialog, LuminosityArrowUnits());
  // With h = 121, luminosity 180 gives 60 * 120 / 240, or 30 rows below the top.
  int y = r.top + (kHlsMax - s.hls.lum) * (h - 1) / kHlsMax;
  // Columns 1, 3, 5, 7 and 9 pixels high grow to the right, which puts the tip on the side of the
  // bar.
  for (int i = 0; i < 5; ++i)
    Line(dc, strip.left + 1 + i, y - i, strip.left + 1 + i, y + i + 1, RGB(0, 0, 0));
}

void PaintCurrent(HWND dialog, const ColourState& s, HDC dc) {
  RECT r = Pixels(dialog, CurrentUnits());
  Fill(dc, r, s.current);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

// The order matches BasicCellUnits, so an index serves both: entry 8, red, is the first cell of
// the second row.
const COLORREF kBasicColours[kBasicColumns * kBasicRows] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 64, 64),    RGB(255, 255, 255)};

RECT Pixels(HWND dialog, RECT units) {
  MapDialogRect(dialog, &units);
  return units;
}

// Paints only the parts of the opened dialog; the two grids are drawn by DrawGrid through their
// own controls.
void PaintColourDialog(HWND dialog, ColourState& s, HDC dc) {
  if (!s.fullOpen) return;
  PaintRainbow(dialog, s, dc);
  PaintLuminosity(dialog, s, dc);
  PaintCurrent(dialog, s, dc);
}

// Redraws a whole grid whatever changed. The background is filled first, which wipes the old
// chosen frame and focus rectangle.
void DrawGrid(HWND dialog, const ColourState& s, const DRAWITEMSTRUCT& d) {
  HDC dc = d.hDC;
  // The dialog is asked for its background brush. A brush it returns is not deleted here; only the
  // fallback made below is.
  auto face = reinterpret_cast<HBRUSH>(
      SendMessage(dialog, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc),
                  MAKELPARAM(static_cast<WORD>(HandleValue(d.hwndItem)), CTLCOLOR_DLG)));
  HBRUSH own = face ? nullptr : CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  FillRect(dc, &d.rcItem, face ? face : own);
  if (own) DeleteObject(own);
  bool basic = d.CtlID == COLOR_BOX1;
  RECT grid = Pixels(dialog, basic ? BasicGridUnits() : CustomGridUnits());
  int count = basic ? kBasicColumns * kBasicRows : kCustomCount;
  int chosen = basic ? s.basicSelected : s.customSelected;
  int focus = basic ? s.basicFocus : s.customFocus;
  for (int i = 0; i < count; ++i) {
    RECT r = Pixels(dialog, basic ? BasicCellUnits(i) : CustomCellUnits(i));
    // Cells are measured from the dialog's corner but the DC starts at the control's, so cell 0 at
    // 6, 15 in a grid at 2, 11 moves to 4, 4 in units.
    OffsetRect(&r, -grid.left, -grid.top);
    DrawCell(dc, r, basic ? kBasicColours[i] : s.custom[i], i == chosen);
    if (i == focus && (d.itemState & ODS_FOCUS)) {
      // At distance 5 the focus rectangle clears the chosen frame, which reaches 3, so both can
      // show on one cell.
      InflateRect(&r, 5, 5);
      DrawFocusRect(dc, &r);
    }
  }
}

void InvalidateCurrent(HWND dialog, const ColourState& s) {
  if (!s.fullOpen) return;
  RECT r = Pixels(dialog, RainbowUnits());
  // The extra pixel takes in the black frame drawn just outside the field.
  InflateRect(&r, 1, 1);
  InvalidateRect(dialog, &r, FALSE);
  r = Pixels(dialog, LuminosityUnits());
  InflateRect(&r, 1, 1);
  InvalidateRect(dialog, &r, FALSE);
  r = Pixels(dialog, LuminosityArrowUnits());
  // Only the strip is erased: the arrow moves and nothing else paints over its old place, while
  // the other parts are covered completely by their own painting.
  InvalidateRect(dialog, &r, TRUE);
  r = Pixels(dialog, CurrentUnits());
  InvalidateRect(dialog, &r, FALSE);
}

// No erase is needed, since DrawGrid fills the background itself.
void InvalidateCells(HWND dialog) {
  InvalidateRect(GetDlgItem(dialog, COLOR_BOX1), nullptr, FALSE);
  InvalidateRect(GetDlgItem(dialog, COLOR_CUSTOM1), nullptr, FALSE);
}

}  // namespace zt::cdlg
