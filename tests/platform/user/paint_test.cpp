// Update regions, erasing, WM_PAINT and what reaches the screen.
#include "user_fixture.h"

namespace zt::test {
namespace {

using PaintTest = UserTest;

// Screen pixels read back as 0x00RRGGBB, while a COLORREF keeps red in its low byte. RGB(255, 0,
// 0) is 0x000000FF as a COLORREF but 0x00FF0000 on the screen, so ScreenPixel results are compared
// with these constants and not with RGB().
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kRed = 0x00FF0000;
constexpr uint32_t kBlue = 0x000000FF;

// Fills the whole client area and leaves it to the clip BeginPaint sets to confine the fill to the
// update region. Returning 0 ends the message in the handler. The copy in `last` is taken after
// EndPaint, so its rcPaint and fErase can be read but its HDC must not be drawn on.
std::optional<LRESULT> PaintWith(HWND h, COLORREF colour, PAINTSTRUCT* last = nullptr) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT all;
  GetClientRect(h, &all);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  EndPaint(h, &ps);
  if (last) *last = ps;
  return 0;
}

TEST_F(PaintTest, InvalidationsUnionAndEraseOnlyWhenAsked) {
  HWND w = Popup(10, 10, 200, 100);
  PAINTSTRUCT ps{};
  handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintWith(h, RGB(0, 0, 255), &ps);
    return std::nullopt;
  };
  // Runs the first paint after creation, so that the counts below start from a fully valid window.
  headless::PumpUntilIdle();
  seen.clear();
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 70};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, FALSE);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_PAINT), 1);
  EXPECT_EQ(Count(WM_ERASEBKGND), 0);
  // The box round both rectangles: the smaller left and top (10, 10) from a, the larger right and
  // bottom (60, 70) from b.
  RECT expected{10, 10, 60, 70};
  EXPECT_TRUE(EqualRect(&ps.rcPaint, &expected));
  EXPECT_FALSE(ps.fErase);

  // One request to erase is enough. The FALSE in the next call does not take it back, and `seen`
  // is not cleared, so the paint count goes on to 2.
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_PAINT), 2);
  EXPECT_EQ(Count(WM_ERASEBKGND), 1);
  EXPECT_FALSE(ps.fErase);  // the class brush erased it
}

TEST_F(PaintTest, ValidatedAreasAreNotPaintedAndNoPaintComesWhenAllIsValid) {
  HWND w = Popup(10, 10, 200, 100);
  headless::PumpUntilIdle();
  seen.clear();
  RECT a{0, 0, 50, 50};
  InvalidateRect(w, &a, FALSE);
  ValidateRect(w, &a);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_PAINT), 0);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
  // The client is invalid again except for the 50 x 50 corner. What is left is an L that still
  // touches all four sides, so its box stays 200 x 100.
  InvalidateRect(w, nullptr, FALSE);
  ValidateRect(w, &a);
  EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
  RECT whole{0, 0, 200, 100};
  EXPECT_TRUE(EqualRect(&r, &whole));  // the box of an L shape
}

TEST_F(PaintTest, WithoutABrushTheProgramIsToldToErase) {
  HWND w = Popup(10, 10, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, "Plain");
  PAINTSTRUCT ps{};
  // WM_ERASEBKGND goes on to the default procedure, which has no class brush to erase with.
  // BeginPaint then leaves fErase set, telling the program to do it.
  handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintWith(h, RGB(0, 0, 255), &ps);
    return std::nullopt;
  };
  headless::PumpUntilIdle();
  EXPECT_TRUE(ps.fErase);
}

TEST_F(PaintTest, ClassBrushAndPaintReachTheScreen) {
  HWND w = Popup(100, 100, 40, 30);
  headless::PumpUntilIdle();
  EXPECT_EQ(Screen().ScreenPixel(110, 110), kWhite);
  // The brush belongs to the class, not to the window, and the WORD cast keeps only the low 16
  // bits of the handle, so brush handles have to fit in them.
  SetClassWord(w, GCW_HBRBACKGROUND,
               static_cast<WORD>(HandleValue(CreateSolidBrush(RGB(255, 0, 0)))));
  InvalidateRect(w, nullptr, TRUE);
  headless::PumpUntilIdle();
  EXPECT_EQ(Screen().ScreenPixel(110, 110), kRed);
  EXPECT_EQ(Screen().ScreenPixel(99, 99), 0x00C0C0C0u);  // the desktop
  // SetClassLong returns the previous value, here the red brush. The class lets go of it before it
  // is deleted.
  DeleteObject(reinterpret_cast<HBRUSH>(SetClassLong(w, GCW_HBRBACKGROUND, 0)));
}

TEST_F(PaintTest, SystemColourBrushesDrawTheSystemColour) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);  // colour, not monochrome
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, 4, 4};
  // A system colour index plus one stands in for a brush handle; the one keeps index 0 from
  // looking like a null brush. No brush is created, so there is none to delete.
  FillRect(memory, &all, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  EXPECT_EQ(GetPixel(memory, 1, 1), GetSysColor(COLOR_HIGHLIGHT));
  // The DC gets its first bitmap back before the deletes, because a bitmap must not be deleted
  // while it is selected into a DC.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST_F(PaintTest, ChildrenAreClippedOutOfTheirParent) {
  HWND parent = Popup(0, 0, 100, 100);
  // The parent sits at the screen origin, so the child covers 20 to 49 in both directions on the
  // screen. Pixel (25, 25) is inside it and (5, 5) shows the parent alone.
  HWND child = Child(parent, 20, 20, 30, 30);
  handlers[parent] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintWith(h, RGB(0, 0, 255));
    return std::nullopt;
  };
  handlers[child] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintWith(h, RGB(255, 0, 0));
    return std::nullopt;
  };
  headless::PumpUntilIdle();
  EXPECT_EQ(Screen().ScreenPixel(25, 25), kRed);
  EXPECT_EQ(Screen().ScreenPixel(5, 5), kBlue);
  // The parent repainting alone does not paint over the child.
  seen.clear();
  // RDW_UPDATENOW delivers the paints before the call returns, which is why the checks follow
  // without a pump.
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Screen().ScreenPixel(25, 25), kRed);
  EXPECT_EQ(Count(WM_PAINT, child), 1);  // invalidating the parent reaches the child
  // Hiding the child uncovers the parent there.
  ShowWindow(child, SW_HIDE);
  // The area the child gives up only becomes invalid in the parent; the blue appears once the pump
  // has delivered the parent's WM_PAINT.
  headless::PumpUntilIdle();
  EXPECT_EQ(Screen().ScreenPixel(25, 25), kBlue);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndGetDCDrawsOutsidePaint) {
  HWND w = Popup(0, 0, 60, 60);
  headless::PumpUntilIdle();
  seen.clear();
  InvalidateRect(w, nullptr, TRUE);
  // Calls the window procedure directly instead of waiting for the queue, so the paint is already
  // counted on the next line.
  UpdateWindow(w);
  EXPECT_EQ(Count(WM_PAINT), 1);
  // A DC from GetDC is not limited to an update region, so it can draw although the window is
  // fully valid. Only the 10 x 10 corner changes; (15, 15) keeps the class brush's white.
  HDC dc = GetDC(w);
  RECT r{0, 0, 10, 10};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  DeleteObject(red);
  ReleaseDC(w, dc);
  EXPECT_EQ(Screen().ScreenPixel(5, 5), kRed);
  EXPECT_EQ(Screen().ScreenPixel(15, 15), kWhite);
}

TEST_F(PaintTest, HiddenWindowsGetNoPaintUntilShown) {
  HWND w = Popup(0, 0, 60, 60, WS_POPUP);
  InvalidateRect(w, nullptr, TRUE);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_PAINT), 0);
  ShowWindow(w, SW_SHOWNA);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_PAINT), 1);
}

// Two invalidated rectangles and a validated one (client coordinates of a
// 40 x 30 popup), against the same area made with regions.
struct UpdateCase {
  const char* name;
  RECT a, b;
  RECT validated;  // empty: none
};

// Each row is worked out by ExpectedUpdate. In the L cut back, taking {10, 0, 20, 10} away leaves
// {0, 0, 10, 20}, one plain rectangle. In the row reaching out of the client, the parts kept are
// {30, 20, 40, 30} and {0, 0, 10, 10}.
const UpdateCase kUpdateCases[] = {
    {"one holds the other", {5, 5, 20, 20}, {8, 8, 12, 12}, {}},
    {"held by the second", {8, 8, 12, 12}, {5, 5, 20, 20}, {}},
    {"same columns, touching", {5, 5, 20, 10}, {5, 10, 20, 18}, {}},
    {"same rows, overlapping", {2, 4, 15, 9}, {10, 4, 30, 9}, {}},
    {"apart", {0, 0, 5, 5}, {10, 10, 15, 15}, {}},
    {"overlapping corners", {0, 0, 20, 20}, {10, 10, 30, 25}, {}},
    {"same columns, a gap", {5, 0, 10, 5}, {5, 7, 10, 12}, {}},
    {"reaching out of the client", {30, 20, 60, 50}, {-5, -5, 10, 10}, {}},
    {"an L cut back to a rectangle", {0, 0, 20, 10}, {0, 10, 10, 20}, {10, 0, 20, 10}},
    {"a rectangle cut to an L", {0, 0, 20, 20}, {0, 0, 20, 20}, {10, 10, 20, 20}},
    {"all validated", {0, 0, 20, 10}, {0, 10, 10, 20}, {0, 0, 40, 30}},
};

// Joins a and b, cuts the result to the client, then takes out the validated part; an empty
// validated rectangle removes nothing. The 40 x 30 client must match the popup in the test below.
// The caller deletes the returned region.
HRGN ExpectedUpdate(const UpdateCase& c) {
  HRGN area = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : {c.a, c.b}) {
    HRGN part = CreateRectRgnIndirect(&r);
    CombineRgn(area, area, part, RGN_OR);
    DeleteObject(part);
  }
  HRGN client = CreateRectRgn(0, 0, 40, 30), validated = CreateRectRgnIndirect(&c.validated);
  CombineRgn(area, area, client, RGN_AND);
  CombineRgn(area, area, validated, RGN_DIFF);
  DeleteObject(client);
  DeleteObject(validated);
  return area;
}

TEST_F(PaintTest, TheUpdateAreaIsTheUnionOfWhatWasInvalidatedAndPaintsExactlyThere) {
  HWND w = Popup(0, 0, 40, 30);
  COLORREF colour = RGB(0, 0, 255);
  // `colour` is captured by reference, so the loop changes the paint colour without a new handler.
  // Answering 1 to WM_ERASEBKGND keeps the class brush off the screen, leaving just red and blue
  // to compare.
  handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintWith(h, colour);
    if (m == WM_ERASEBKGND) return 1;
    return std::nullopt;
  };
  for (const UpdateCase& c : kUpdateCases) {
    SCOPED_TRACE(c.name);
    // A blue coat over the whole client validates it and covers the red of the previous case. Any
    // red found later was painted by this case.
    colour = RGB(0, 0, 255);
    InvalidateRect(w, nullptr, FALSE);
    headless::PumpUntilIdle();
    colour = RGB(255, 0, 0);
    InvalidateRect(w, &c.a, FALSE);
    InvalidateRect(w, &c.b, FALSE);
    // Validation has to come after both invalidations, since a later InvalidateRect would put the
    // area back.
    if (!IsRectEmpty(&c.validated)) ValidateRect(w, &c.validated);

    HRGN expected = ExpectedUpdate(c), update = CreateRectRgn(0, 0, 0, 0);
    RECT expectedBox, box;
    int kind = GetRgnBox(expected, &expectedBox);
    // GetUpdateRgn and GetRgnBox both report the kind of region, so a plain rectangle must not
    // come back as a complex region, nor an empty one as anything but NULLREGION.
    EXPECT_EQ(GetUpdateRgn(w, update, FALSE), kind);
    EXPECT_TRUE(EqualRgn(update, expected));
    EXPECT_EQ(GetUpdateRect(w, &box, FALSE), kind != NULLREGION);
    EXPECT_TRUE(EqualRect(&box, &expectedBox));
    headless::PumpUntilIdle();
    std::vector<uint32_t> screen = Screen().ComposeScreen();
    // Counting the wrong pixels gives one failure per case instead of up to 1200. The popup is at
    // the screen origin, so client x and y index the screen directly.
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        wrong += screen[static_cast<size_t>(y * kScreenW + x)] !=
                 (PtInRegion(expected, x, y) ? kRed : kBlue);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(GetUpdateRgn(w, update, FALSE), NULLREGION);  // the paint validated it all
    DeleteObject(update);
    DeleteObject(expected);
  }
}

// What a paint changes in its DC does not reach the next paint's DC.
TEST_F(PaintTest, EveryPaintStartsWithAFreshDC) {
  HWND w = Popup(0, 0, 40, 30);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  struct Seen {
    HGDIOBJ pen, brush, font;
    COLORREF text, background;
    int mode, rop, fill;
    UINT align;
    POINT at;
    RECT clip;
  } first{}, second{};
  int paints = 0;
  // Each setter returns the value it replaces, so one pass both records the state the DC came with
  // and spoils it for the next paint.
  auto look = [](HDC dc, Seen& s) {
    s.pen = SelectObject(dc, GetStockObject(NULL_PEN));
    s.brush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    s.font = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    s.text = SetTextColor(dc, RGB(9, 9, 9));
    s.background = SetBkColor(dc, RGB(8, 8, 8));
    s.mode = SetBkMode(dc, TRANSPARENT);
    s.rop = SetROP2(dc, R2_XORPEN);
    s.fill = SetPolyFillMode(dc, WINDING);
    s.align = SetTextAlign(dc, TA_BOTTOM);
    MoveToEx(dc, 7, 7, &s.at);
    GetClipBox(dc, &s.clip);
  };
  handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    look(dc, ++paints == 1 ? first : second);
    // Leaves a pen selected, a 2 x 2 clip and an unmatched SaveDC behind for EndPaint to clear
    // away.
    SelectObject(dc, pen);
    IntersectClipRect(dc, 0, 0, 2, 2);
    SaveDC(dc);
    EndPaint(h, &ps);
    return 0;
  };
  headless::PumpUntilIdle();
  DeleteObject(pen);  // selected into a DC that has gone
  RECT part{5, 6, 25, 16};
  InvalidateRect(w, &part, FALSE);
  headless::PumpUntilIdle();
  ASSERT_EQ(paints, 2);
  EXPECT_EQ(second.pen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(second.brush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(second.font, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(second.text, RGB(0, 0, 0));
  EXPECT_EQ(second.background, RGB(255, 255, 255));
  EXPECT_EQ(second.mode, OPAQUE);
  EXPECT_EQ(second.rop, R2_COPYPEN);
  EXPECT_EQ(second.fill, ALTERNATE);
  EXPECT_EQ(second.align, static_cast<UINT>(TA_LEFT | TA_TOP));
  EXPECT_EQ(second.at.x, 0);
  EXPECT_EQ(second.at.y, 0);
  EXPECT_TRUE(EqualRect(&second.clip, &part));  // the update, not the last paint's clip
  RECT whole{0, 0, 40, 30};
  EXPECT_TRUE(EqualRect(&first.clip, &whole));
  // Type 0 means the handle no longer names an object, so the paint DC that had the pen selected
  // did not keep it alive.
  EXPECT_EQ(GetObjectType(pen), 0u);
}

}  // namespace
}  // namespace zt::test
