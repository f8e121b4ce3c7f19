// LoadButtonBitmaps: the three bitmaps that carry yellow are loaded afresh
// and recoloured once, so that every later draw is a plain copy.
#include "ruler/bitmaps.h"

#include "data/reminders.h"
#include "ruler/drawing.h"
#include "ruler/state.h"

namespace {

struct Seed {
  int x, y;
};

constexpr Seed kLogoSeeds[] = {{0, 0}, {50, 11}, {71, 11}, {108, 11}};
constexpr Seed kTickSeeds[] = {{0, 0}};
constexpr int kArrowCells = 12;

// Each fill paints with the brush selected in `dc` and spreads over the yellow joined to its seed;
// a seed on another colour changes nothing. The bitmap and the brush must be selected first.
void FillFrom(HDC dc, const Seed* seeds, int count) {
  for (int i = 0; i < count; ++i)
    ExtFloodFill(dc, seeds[i].x, seeds[i].y, TransparentYellow, FLOODFILLSURFACE);
}

// The arrow buttons: the yellow margin from (0, 0), then each cell's
// interior from (7 + 16k, 9).
void FillArrowButtons(HDC dc) {
  ExtFloodFill(dc, 0, 0, TransparentYellow, FLOODFILLSURFACE);
  // The last of the twelve seeds lies at x = 7 + 16 * 11 = 183.
  for (int k = 0; k < kArrowCells; ++k)
    ExtFloodFill(dc, 7 + 16 * k, 9, TransparentYellow, FLOODFILLSURFACE);
}

template <typename H>
void Drop(H& object) {
  if (object) DeleteObject(object);
  object = nullptr;
}

}  // namespace

void LoadButtonBitmaps() {
  // The old bitmaps go first: their handles would leak when the loads below overwrite them.
  // Filling needs fresh copies, as one already filled has lost the yellow at its seeds.
  Drop(roundButtonsBitmap);
  Drop(qzBitmap);
  Drop(tickBitmap);
  roundButtonsBitmap = LoadBitmap(programInstance, "RoundButtons");
  qzBitmap = LoadBitmap(programInstance, "QZ");
  tickBitmap = LoadBitmap(programInstance, "TICK");

  HDC windowDc = GetDC(rulerWindow);
  HDC memory = CreateCompatibleDC(windowDc);
  HGDIOBJ firstReplaced = nullptr;
  HGDIOBJ oldBrush = nullptr;
  bool brushSelected = false;
  auto select = [&](HBITMAP bitmap) {
    HGDIOBJ replaced = SelectObject(memory, bitmap);
    if (!firstReplaced) firstReplaced = replaced;
    // Once only: a second selection would return buttonFaceBrush itself and overwrite the brush to
    // be put back.
    if (!brushSelected) {
      oldBrush = SelectObject(memory, buttonFaceBrush);
      brushSelected = true;
    }
  };
  if (roundButtonsBitmap) {
    select(roundButtonsBitmap);
    FillArrowButtons(memory);
  }
  if (qzBitmap) {
    select(qzBitmap);
    FillFrom(memory, kLogoSeeds, 4);
  }
  if (tickBitmap) {
    select(tickBitmap);
    FillFrom(memory, kTickSeeds, 1);
  }
  if (brushSelected) SelectObject(memory, oldBrush);
  // Puts back the bitmap the memory DC was created with, so that ours is out of the DC before the
  // DC is deleted.
  if (firstReplaced) SelectObject(memory, firstReplaced);
  DeleteDC(memory);
  ReleaseDC(rulerWindow, windowDc);
}
