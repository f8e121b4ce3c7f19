// What the window manager of the platform (platform/user) needs from the
// drawing layer beyond the public calls: device contexts on a window's
// pixels, and the screen's metrics.
#pragma once

#include "backend/backend.h"
#include "winapi/types.h"

namespace zt::gdi {

// A device context that draws into `target` (a top-level window's pixels):
// logical (0,0) is at `originX`, `originY` of the target, and drawing is
// clipped to `clip` (target coordinates; copied, the caller keeps its
// region) and to the target. `clip` null: clipped to the target only.
HDC CreateSurfaceDC(PixelBuffer* target, int originX, int originY, HRGN clip);
// Changes the pixels a surface DC draws into (a window was resized).
void RetargetSurfaceDC(HDC dc, PixelBuffer* target, int originX, int originY, HRGN clip);
void DeleteSurfaceDC(HDC dc);

// Screen size and resolution reported by GetDeviceCaps.
void SetScreenMetrics(int width, int height, int dpi);

// Where FillRect and the other brush calls find system colours: a brush
// handle value of 1 to 31 stands for system colour (value - 1), as in
// (HBRUSH)(COLOR_WINDOW + 1). Without a source such brushes draw nothing.
void SetSysColorSource(COLORREF (*sysColor)(int index));

}  // namespace zt::gdi
