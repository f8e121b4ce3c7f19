/*
 * Checks the life of GDI objects and the state of device contexts. Tests create pens, brushes,
 * fonts, bitmaps and regions, select them into memory or surface DCs, and look at returned
 * handles, object types and drawn pixels. A recurring rule is that a deleted object lives on while
 * a DC still holds it, although its handle counts as gone. Surface DCs draw straight into a
 * caller's pixel array, which must outlive them, and have their own create and delete calls.
 * System colours and screen metrics are process-wide, so those tests set them again at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas.h"
#include "gdi/gdi_internal.h"
#include "gdi/objects.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST(Objects, SelectReturnsThePreviousObject) {
  Canvas c(2, 2);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // SelectObject returns what was selected before, which also reveals a new DC's defaults: black
  // pen, white brush, system font.
  HGDIOBJ first = SelectObject(c.dc(), red);
  EXPECT_EQ(first, GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(c.dc(), first), red);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(c.dc(), GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
  // The brush leaves the DC before deletion, so it is freed at once; the pen left when first was
  // selected again.
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(c.dc(), red), nullptr);  // deleted
}

TEST(Objects, StockObjectsSurviveDeletion) {
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  ASSERT_NE(black, nullptr);
  // Deleting a stock object reports success but does nothing; handle and contents stay valid.
  EXPECT_TRUE(DeleteObject(black));
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
  LOGBRUSH lb;
  EXPECT_EQ(GetObject(black, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, kBlack);
  // Index 9 is a gap in the stock object numbers.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Objects, DeletingASelectedObjectIsSafe) {
  // The DC keeps drawing with it until something else is selected; its
  // handle is not handed out again while the DC remembers it.
  Canvas c(3, 1);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc(), red);
  EXPECT_TRUE(DeleteObject(red));
  // The handle counts as gone right after deletion, even though the DC still paints with the
  // brush.
  EXPECT_EQ(GetObjectType(red), 0u);
  std::vector<HBRUSH> fresh;
  // Fifty new brushes give the allocator ample chance to reuse the slot. They are black, so a
  // reused slot would also show in the pixel check.
  for (int i = 0; i < 50; ++i) {
    fresh.push_back(CreateSolidBrush(RGB(0, 0, 0)));
    EXPECT_NE(static_cast<HGDIOBJ>(fresh.back()), static_cast<HGDIOBJ>(red));
  }
  PatBlt(c.dc(), 0, 0, 3, 1, PATCOPY);
  EXPECT_EQ(GetPixel(c.dc(), 1, 0), RGB(255, 0, 0));
  // Selecting the old brush still returns the deleted handle, and releases the DC's hold on it.
  EXPECT_EQ(SelectObject(c.dc(), old), red);
  for (HBRUSH b : fresh) DeleteObject(b);
}

TEST(Objects, GetObjectDescribesEachKind) {
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  LOGPEN lp;
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  HBITMAP mono = CreateBitmap(20, 3, 1, 1, nullptr);
  BITMAP bm;
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 20);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Rows are padded to 16 bits: 20 pixels at one bit each need two words, 4 bytes.
  EXPECT_EQ(bm.bmWidthBytes, 4);
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  LOGFONT back;
  ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_STREQ(back.lfFaceName, "Arial");
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(mono), static_cast<HGDIOBJ>(font)}) {
    DeleteObject(o);
  }
}

TEST(Objects, BitmapInOneMemoryDCAtATime) {
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oldA = SelectObject(a, bitmap);
  EXPECT_NE(oldA, nullptr);
  // The bitmap is still in the first DC, so the second refuses it with null. Once the first lets
  // it go, the same call succeeds.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  SelectObject(a, oldA);
  HGDIOBJ oldB = SelectObject(b, bitmap);
  EXPECT_NE(oldB, nullptr);
  SelectObject(b, oldB);
  DeleteDC(a);
  DeleteDC(b);
  DeleteObject(bitmap);
}

TEST(Objects, CompatibleBitmapOfAMonochromeMemoryDCIsMonochrome) {
  HDC memory = CreateCompatibleDC(nullptr);  // holds the 1 x 1 monochrome bitmap
  // The new bitmap takes its format from the one selected in the DC. Canvas passes a null DC
  // instead to get a colour bitmap.
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 8, 8);
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST(BitmapBits, MonochromeRoundTrip) {
  // Twelve pixels fill the first byte and the upper half of the second. The low four bits of 0x0F
  // are padding, so that byte reads back as 0x00.
  const BYTE bits[] = {0xF0, 0x0F, 0x81, 0x00};  // 12 pixels a row, 16-bit padded
  HBITMAP bitmap = CreateBitmap(12, 2, 1, 1, bits);
  BYTE back[4] = {};
  EXPECT_EQ(GetBitmapBits(bitmap, sizeof back, back), 4);
  EXPECT_EQ(back[0], 0xF0);
  EXPECT_EQ(back[1], 0x00);  // padding bits read as 0
  EXPECT_EQ(back[2], 0x81);
  DeleteObject(bitmap);
}

TEST(DeviceContexts, SaveAndRestoreState) {
  Canvas c(4, 4);
  // SaveDC returns the depth of the saved states, counted from 1.
  int level = SaveDC(c.dc());
  EXPECT_EQ(level, 1);
  SetTextColor(c.dc(), RGB(9, 9, 9));
  SetBkMode(c.dc(), TRANSPARENT);
  HBRUSH brush = CreateSolidBrush(RGB(5, 5, 5));
  SelectObject(c.dc(), brush);
  IntersectClipRect(c.dc(), 0, 0, 1, 1);
  // The brush is selected in the DC, so deletion succeeds but the object stays until RestoreDC
  // brings back the white one.
  EXPECT_TRUE(DeleteObject(brush));  // still kept by the DC
  // -1 means the latest saved state. Restoring removes it, so asking for level 1 afterwards fails.
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  EXPECT_EQ(GetTextColor(c.dc()), kBlack);
  EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
  RECT box;
  EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(c.dc(), 1));  // nothing saved any more
  EXPECT_EQ(GetDeviceCaps(c.dc(), PLANES) * GetDeviceCaps(c.dc(), BITSPIXEL), 24);
}

TEST(DeviceContexts, ClipRegionsInLogicalCoordinates) {
  Canvas c(6, 1);
  HRGN r = CreateRectRgn(1, 0, 3, 1);
  EXPECT_EQ(SelectClipRgn(c.dc(), r), SIMPLEREGION);
  DeleteObject(r);  // the DC keeps a copy
  // The region covers columns 1 and 2. Taking out column 2 leaves column 1, still a single
  // rectangle.
  EXPECT_EQ(ExcludeClipRect(c.dc(), 2, 0, 3, 1), SIMPLEREGION);
  PatBlt(c.dc(), 0, 0, 6, 1, BLACKNESS);
  EXPECT_TRUE(PtVisible(c.dc(), 1, 0));
  EXPECT_FALSE(PtVisible(c.dc(), 2, 0));
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID);  // outside the clip
  // Pixels outside the clip read as CLR_INVALID and would show as '?', so the clip goes before the
  // picture is taken.
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(c.Picture(), ".#....\n");
}

TEST(SurfaceDC, DrawsAtTheOriginWithinTheClip) {
  std::vector<uint32_t> pixels(8 * 4, 0x00FFFFFF);
  zt::PixelBuffer surface{8, 4, 8, pixels.data()};
  HRGN update = CreateRectRgn(0, 0, 5, 4);  // surface coordinates
  // The origin (2, 1) moves the drawing while the clip stays in surface coordinates. The fill
  // therefore covers columns 2 to 4 and rows 1 to 3.
  HDC dc = zt::gdi::CreateSurfaceDC(&surface, 2, 1, update);
  DeleteObject(update);
  RECT all{0, 0, 10, 10};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  std::string picture;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y * 8 + x)];
      // Surface pixels hold red in the high colour byte, the reverse of a COLORREF, so they are
      // compared as raw numbers.
      picture += p == 0 ? '#' : p == 0xFF0000 ? 'r' : p == 0xFFFFFF ? '.' : '?';
    }
    picture += '\n';
  }
  // Logical (0, 0) is surface (2, 1); red is 0x00FF0000 in the surface.
  EXPECT_EQ(picture, Rows({"........", "..r##...", "..###...", "..###..."}));
  RECT box;
  GetClipBox(dc, &box);
  // Surface columns 0 to 5 minus the origin's 2 give -2 to 3.
  EXPECT_EQ(box.left, -2);  // the clip is given in surface coordinates
  EXPECT_EQ(box.right, 3);
  // Retargeted at a bigger surface, without clip.
  std::vector<uint32_t> bigger(10 * 5, 0x00FFFFFF);
  zt::PixelBuffer big{10, 5, 10, bigger.data()};
  zt::gdi::RetargetSurfaceDC(dc, &big, 0, 0, nullptr);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Index 49 is row 4, column 9, the last pixel of the 10 x 5 surface.
  EXPECT_EQ(bigger[49], 0u);
  // DeleteDC refuses a surface DC and leaves it valid; DeleteSurfaceDC is the call that ends it.
  EXPECT_FALSE(DeleteDC(dc));  // the window manager's to release
  zt::gdi::DeleteSurfaceDC(dc);
  EXPECT_EQ(GetObjectType(dc), 0u);
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Objects, ADeletedHandleIsNotHandedOutAgainSoon) {
  // Enough objects held to take every slot that earlier tests freed.
  std::vector<HBRUSH> held;
  // With earlier free slots used up, the slot of the brush deleted next is the one a careless
  // allocator would hand out.
  for (int i = 0; i < 1000; ++i) held.push_back(CreateSolidBrush(RGB(0, 0, 0)));
  HBRUSH gone = CreateSolidBrush(RGB(1, 1, 1));
  ASSERT_TRUE(DeleteObject(gone));
  // Until 32 other objects have been freed after it, its slot waits.
  for (int i = 0; i < 32; ++i) {
    // Creation comes before deletion in each pass, so at the last check 31 objects have been freed
    // after the first one, one short of the limit.
    HBRUSH brush = CreateSolidBrush(RGB(2, 2, 2));
    EXPECT_NE(brush, gone) << i;
    DeleteObject(brush);
  }
  EXPECT_EQ(GetObjectType(gone), 0u);
  for (HBRUSH b : held) DeleteObject(b);
}

// Surface DCs are made and let go for every paint; one that comes after
// another, whatever that one did, is in a new DC's state.
TEST(SurfaceDC, AReleasedDCLeavesNothingToTheNext) {
  std::vector<uint32_t> pixels(8 * 4, 0x00FFFFFF);
  zt::PixelBuffer surface{8, 4, 8, pixels.data()};
  // Everything set on this DC differs from the defaults checked on the next one, so a leftover
  // value would show.
  HDC used = zt::gdi::CreateSurfaceDC(&surface, 1, 1, RECT{1, 1, 6, 4});
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  SelectObject(used, pen);
  SelectObject(used, GetStockObject(GRAY_BRUSH));
  SelectObject(used, GetStockObject(ANSI_FIXED_FONT));
  SetTextColor(used, RGB(9, 9, 9));
  SetBkColor(used, RGB(8, 8, 8));
  SetBkMode(used, TRANSPARENT);
  SetROP2(used, R2_XORPEN);
  SetPolyFillMode(used, WINDING);
  SetTextAlign(used, TA_BOTTOM);
  MoveToEx(used, 3, 3, nullptr);
  ExcludeClipRect(used, 0, 0, 2, 2);
  SaveDC(used);
  DeleteObject(pen);  // still selected: it lives as long as the DC
  // Peek still finds the deleted pen because the DC and its saved state hold it. After
  // DeleteSurfaceDC it finds nothing, so both holds were released.
  ASSERT_NE(zt::gdi::Peek(zt::gdi::V(pen)), nullptr);
  zt::gdi::DeleteSurfaceDC(used);
  EXPECT_EQ(zt::gdi::Peek(zt::gdi::V(pen)), nullptr);  // freed with the DC
  EXPECT_EQ(GetObjectType(used), 0u);

  HDC dc = zt::gdi::CreateSurfaceDC(&surface, 0, 0, nullptr);
  EXPECT_NE(dc, used);
  // There is no direct query for selected objects here, so the test selects others and compares
  // what comes back.
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP));
  POINT at{-1, -1};
  GetCurrentPositionEx(dc, &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  EXPECT_FALSE(RestoreDC(dc, -1));  // nothing saved
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);  // all of the surface
  // With origin (0, 0) and no clip, the box is the full 8 x 4 surface.
  RECT all{0, 0, 8, 4};
  EXPECT_TRUE(SameRect(box, all));
  zt::gdi::DeleteSurfaceDC(dc);
}

// A clip given as a rectangle draws exactly as the same clip as a region,
// also under a program's own clip.
TEST(SurfaceDC, ARectangleClipIsTheRegionOfThatRectangle) {
  // In turn: inside the surface, the whole of it, past the left and bottom edges, past the right
  // edge, empty, and with left and right swapped.
  const RECT clips[] = {{1, 1, 5, 3},  {0, 0, 8, 4}, {-3, 2, 4, 9},
                        {6, 0, 12, 4}, {3, 3, 3, 3}, {5, 1, 2, 3}};
  // Both DCs go through the same steps. The clip box is taken before the program's own clip is
  // added, so it describes the clip given at creation. The later calls then draw under the
  // intersection of both.
  auto draw = [](HDC dc) {
    RECT all{-5, -5, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT box;
    int kind = GetClipBox(dc, &box);
    IntersectClipRect(dc, 0, 0, 3, 2);
    SetPixel(dc, 1, 1, RGB(255, 0, 0));
    RECT inner{-5, -5, 20, 20};
    FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return std::make_pair(kind, box);
  };
  for (const RECT& clip : clips) {
    SCOPED_TRACE(testing::Message()
                 << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom);
    std::vector<uint32_t> byRect(8 * 4, 0x00FFFFFF), byRegion = byRect;
    zt::PixelBuffer a{8, 4, 8, byRect.data()}, b{8, 4, 8, byRegion.data()};
    HDC rectDC = zt::gdi::CreateSurfaceDC(&a, 1, 0, clip);
    // A clip rectangle the wrong way round is empty (a region would swap it).
    HRGN region = clip.left > clip.right ? CreateRectRgn(0, 0, 0, 0) : CreateRectRgnIndirect(&clip);
    HDC regionDC = zt::gdi::CreateSurfaceDC(&b, 1, 0, region);
    // Deleted before drawing: the DC must not depend on the caller's region handle.
    DeleteObject(region);
    auto [rectKind, rectBox] = draw(rectDC);
    auto [regionKind, regionBox] = draw(regionDC);
    EXPECT_EQ(rectKind, regionKind);
    EXPECT_TRUE(SameRect(rectBox, regionBox));
    // Whole arrays are compared, so a stray pixel outside the clip fails too.
    EXPECT_EQ(byRect, byRegion);
    zt::gdi::DeleteSurfaceDC(rectDC);
    zt::gdi::DeleteSurfaceDC(regionDC);
  }
}

COLORREF TestSysColor(int index) {
  // One index has a colour of its own; asking for a wrong one would give near-black.
  return index == 15 ? RGB(192, 192, 192) : RGB(1, 1, 1);
}

TEST(SurfaceDC, SystemColourBrushValues) {
  zt::gdi::SetSysColorSource(&TestSysColor);
  Canvas c(2, 1);
  RECT r{0, 0, 1, 1};
  // FillRect accepts a system colour index plus one in place of a brush handle, so 16 asks for
  // index 15. No object is created, and there is none to delete.
  EXPECT_TRUE(FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(15 + 1))));
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(192, 192, 192));
  // Later tests must not keep getting colours from this function.
  zt::gdi::SetSysColorSource(nullptr);
}

TEST(SurfaceDC, ScreenMetrics) {
  zt::gdi::SetScreenMetrics(1280, 1024, 120);
  // A null DC asks about the screen itself.
  EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(nullptr, VERTRES), 1024);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 120);
  // The metrics outlast the test, so they are set to a plain 640 x 480 at 96 for whatever runs
  // next.
  zt::gdi::SetScreenMetrics(640, 480, 96);
}

}  // namespace
