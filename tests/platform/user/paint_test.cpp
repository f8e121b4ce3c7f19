// Update regions, erasing, WM_PAINT and what reaches the screen.
#include "user_fixture.h"

namespace zt::test {
namespace {

using PaintTest = UserTest;

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kRed = 0x00FF0000;
constexpr uint32_t kBlue = 0x000000FF;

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
  headless::PumpUntilIdle();
  seen.clear();
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 70};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, FALSE);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_PAINT), 1);
  EXPECT_EQ(Count(WM_ERASEBKGND), 0);
  RECT expected{10, 10, 60, 70};
  EXPECT_TRUE(EqualRect(&ps.rcPaint, &expected));
  EXPECT_FALSE(ps.fErase);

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
  InvalidateRect(w, nullptr, FALSE);
  ValidateRect(w, &a);
  EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
  RECT whole{0, 0, 200, 100};
  EXPECT_TRUE(EqualRect(&r, &whole));  // the box of an L shape
}

TEST_F(PaintTest, WithoutABrushTheProgramIsToldToErase) {
  HWND w = Popup(10, 10, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, "Plain");
  PAINTSTRUCT ps{};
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
  SetClassWord(w, GCW_HBRBACKGROUND, static_cast<WORD>(HandleValue(CreateSolidBrush(RGB(255, 0, 0)))));
  InvalidateRect(w, nullptr, TRUE);
  headless::PumpUntilIdle();
  EXPECT_EQ(Screen().ScreenPixel(110, 110), kRed);
  EXPECT_EQ(Screen().ScreenPixel(99, 99), 0x00C0C0C0u);  // the desktop
  DeleteObject(reinterpret_cast<HBRUSH>(SetClassLong(w, GCW_HBRBACKGROUND, 0)));
}

TEST_F(PaintTest, SystemColourBrushesDrawTheSystemColour) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);  // colour, not monochrome
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, 4, 4};
  FillRect(memory, &all, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  EXPECT_EQ(GetPixel(memory, 1, 1), GetSysColor(COLOR_HIGHLIGHT));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST_F(PaintTest, ChildrenAreClippedOutOfTheirParent) {
  HWND parent = Popup(0, 0, 100, 100);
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
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(Screen().ScreenPixel(25, 25), kRed);
  EXPECT_EQ(Count(WM_PAINT, child), 1);  // invalidating the parent reaches the child
  // Hiding the child uncovers the parent there.
  ShowWindow(child, SW_HIDE);
  headless::PumpUntilIdle();
  EXPECT_EQ(Screen().ScreenPixel(25, 25), kBlue);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndGetDCDrawsOutsidePaint) {
  HWND w = Popup(0, 0, 60, 60);
  headless::PumpUntilIdle();
  seen.clear();
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(Count(WM_PAINT), 1);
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

}  // namespace
}  // namespace zt::test
