// What the window manager of the platform (platform/user) needs from the
// drawing layer beyond the public calls: device contexts on a window's
// pixels, and the screen's metrics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "backend/backend.h"
#include "winapi/types.h"

namespace zt::gdi {

// A device context that draws into `target` (a top-level window's pixels):
// logical (0,0) is at `originX`, `originY` of the target, and drawing is
// clipped to `clip` (target coordinates; copied, the caller keeps its
// region) and to the target. `clip` null: clipped to the target only.
HDC CreateSurfaceDC(PixelBuffer* target, int originX, int originY, HRGN clip);
// The same with a clip of one rectangle (target coordinates; empty unless
// left < right and top < bottom), which the DC keeps without any region
// object.
HDC CreateSurfaceDC(PixelBuffer* target, int originX, int originY, const RECT& clip);
// Changes the pixels a surface DC draws into (a window was resized).
void RetargetSurfaceDC(HDC dc, PixelBuffer* target, int originX, int originY, HRGN clip);
void RetargetSurfaceDC(HDC dc, PixelBuffer* target, int originX, int originY, const RECT& clip);
// Ends a surface DC; its handle is invalid from now on. The object itself
// may be kept and handed out again, in a new DC's state, by CreateSurfaceDC.
void DeleteSurfaceDC(HDC dc);

// Screen size and resolution reported by GetDeviceCaps.
void SetScreenMetrics(int width, int height, int dpi);

// The rectangles that make up a region (surface coordinates for the
// window manager's update regions), top to bottom, left to right; none for
// an empty or unknown region.
std::vector<RECT> RegionRectangles(HRGN region);

// Where FillRect and the other brush calls find system colours: a brush
// handle value of 1 to 31 stands for system colour (value - 1), as in
// (HBRUSH)(COLOR_WINDOW + 1). Without a source such brushes draw nothing.
void SetSysColorSource(COLORREF (*sysColor)(int index));

// A bitmap from a device-independent bitmap in memory: a packed DIB
// (header, colour table, bits) with or without the file header in front.
// 1, 4, 8, 24 and 32 bits per pixel, uncompressed. A 1-bit DIB whose two
// colours are black and white becomes a monochrome bitmap, everything else
// a colour bitmap. Null for malformed data.
HBITMAP CreateBitmapFromDib(const void* data, size_t size);
// An icon from an .ico file in memory (the image nearest 32 x 32, deepest
// colour first), or from one icon image as a program's icon resource holds
// it (a DIB of twice the height: colour image, then the AND mask).
HICON CreateIconFromIco(const void* data, size_t size);
HICON CreateIconFromImage(const void* data, size_t size);

// Where LoadBitmap and LoadIcon find a program's resources: the bytes of
// resource `name` of `type` (as FindResource takes them), empty when there
// is none. The default loader (also after a null is set) reads the
// running program's own resources.
using ResourceLoader = std::span<const uint8_t> (*)(HINSTANCE instance, LPCSTR name, LPCSTR type);
void SetResourceLoader(ResourceLoader loader);

}  // namespace zt::gdi
