// The system's icons, drawn once with the drawing layer itself into a
// 32 x 32 image and its mask.
#include <map>

#include "gdi/bitmap.h"
#include "gdi/icon.h"

namespace zt::gdi {
namespace {

constexpr int kSize = 32;

// Draws one icon's shape: `silhouette` paints it black on white for the
// mask, otherwise in its colours on black.
void DrawShape(HDC dc, uintptr_t id, bool silhouette) {
  auto pen = [&](COLORREF c) { return CreatePen(PS_SOLID, 1, silhouette ? RGB(0, 0, 0) : c); };
  auto brush = [&](COLORREF c) { return CreateSolidBrush(silhouette ? RGB(0, 0, 0) : c); };
  HPEN outline = pen(RGB(0, 0, 0));
  HBRUSH fill = nullptr;
  const char* mark = nullptr;
  COLORREF markColor = RGB(255, 255, 255);
  HGDIOBJ oldPen = SelectObject(dc, outline);
  switch (id) {
    case 32513:  // stop: a red disc with a white cross
      fill = brush(RGB(255, 0, 0));
      SelectObject(dc, fill);
      Ellipse(dc, 1, 1, 31, 31);
      break;
    case 32515: {  // warning: a yellow triangle with a black !
      fill = brush(RGB(255, 255, 0));
      SelectObject(dc, fill);
      POINT triangle[3] = {{16, 1}, {31, 30}, {1, 30}};
      Polygon(dc, triangle, 3);
      mark = "!";
      markColor = RGB(0, 0, 0);
      break;
    }
    case 32514:  // question: a white disc with a blue ?
    case 32516:  // information: a white disc with a blue i
      fill = brush(RGB(255, 255, 255));
      SelectObject(dc, fill);
      Ellipse(dc, 1, 1, 31, 31);
      mark = id == 32514 ? "?" : "i";
      markColor = RGB(0, 0, 128);
      break;
    default: {  // application: a window with a title bar
      fill = brush(RGB(255, 255, 255));
      SelectObject(dc, fill);
      Rectangle(dc, 2, 4, 30, 28);
      HBRUSH bar = brush(RGB(0, 0, 128));
      RECT title{3, 5, 29, 10};
      FillRect(dc, &title, bar);
      DeleteObject(bar);
      break;
    }
  }
  if (!silhouette && id == 32513) {
    HPEN cross = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
    SelectObject(dc, cross);
    MoveTo(dc, 10, 10);
    LineTo(dc, 21, 21);
    MoveTo(dc, 21, 10);
    LineTo(dc, 10, 21);
    SelectObject(dc, outline);
    DeleteObject(cross);
  }
  if (!silhouette && mark) {
    HFONT font = CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, markColor);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    TextOut(dc, 16, id == 32515 ? 27 : 24, mark, 1);
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(outline);
  if (fill) DeleteObject(fill);
}

std::vector<uint32_t> Render(uintptr_t id, bool silhouette) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = NewBitmap(kSize, kSize, silhouette);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, kSize, kSize, silhouette ? WHITENESS : BLACKNESS);
  DrawShape(dc, id, silhouette);
  std::vector<uint32_t> pixels = FindBitmap(bitmap)->pixels;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixels;
}

}  // namespace

HICON SystemIcon(uintptr_t id) {
  if (id < 32512 || id > 32516) return nullptr;
  static std::map<uintptr_t, uintptr_t> made;
  auto it = made.find(id);
  if (it != made.end()) return Make<HICON>(it->second);
  auto icon = std::make_unique<IconObject>();
  icon->width = icon->height = kSize;
  icon->pixels = Render(id, false);
  for (uint32_t p : Render(id, true)) icon->mask.push_back(p ? 1 : 0);
  icon->stock = true;
  uintptr_t handle = Register(std::move(icon));
  made[id] = handle;
  return Make<HICON>(handle);
}

}  // namespace zt::gdi
