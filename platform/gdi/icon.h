// Icon objects: a colour image with an AND mask, or with an alpha channel.
#pragma once

#include <vector>

#include "gdi/objects.h"

namespace zt::gdi {

struct IconObject : Object {
  IconObject() : Object(Kind::Icon) {}
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  std::vector<uint8_t> mask;     // 1: the screen shows through (XORed with the image)
  std::vector<uint8_t> alpha;    // if not empty, used instead of the mask
};

// The built-in icons of LoadIcon(NULL, IDI_...).
HICON SystemIcon(uintptr_t id);

}  // namespace zt::gdi
