// A small memory bitmap to draw on, and its pixels as a picture of
// characters for pixel-exact comparisons.
#pragma once

#include <map>
#include <string>

#include "winapi/gdi.h"

class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255), bool mono = false)
      : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = mono ? CreateBitmap(width, height, 1, 1, nullptr)
                   : CreateCompatibleBitmap(screen_, width, height);
    old_ = SelectObject(dc_, bitmap_);
    Clear(background);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }

  void Clear(COLORREF color) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) SetPixel(dc_, x, y, color);
    }
  }

  // One character per pixel, rows separated by '\n'; colours missing from
  // `legend` show as '?'.
  std::string Picture(const std::map<COLORREF, char>& legend) const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        auto it = legend.find(GetPixel(dc_, x, y));
        out += it == legend.end() ? '?' : it->second;
      }
      out += '\n';
    }
    return out;
  }
  // The default legend: white '.', black '#'.
  std::string Picture() const { return Picture({{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}}); }

  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += GetPixel(dc_, x, y) == color;
    }
    return n;
  }

 private:
  int width_, height_;
  HDC screen_ = nullptr;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Joins picture rows written one string per line.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) {
    out += r;
    out += '\n';
  }
  return out;
}
