// Bitmap, icon and cursor files turned into their resource forms.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "diagnostics.h"

namespace zt::rc {

// A .BMP file without its 14-byte file header: the device-independent
// bitmap as RT_BITMAP holds it.
std::vector<uint8_t> BitmapFromFile(const std::vector<uint8_t>& file, const SourceLocation& where);

// The images of an .ICO or .CUR file, numbered from `firstId`, and the
// group directory (RT_GROUP_ICON or RT_GROUP_CURSOR) that names them.
struct IconGroup {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> images;
  std::vector<uint8_t> directory;
};
IconGroup IconsFromFile(const std::vector<uint8_t>& file, uint16_t firstId,
                        const SourceLocation& where);
IconGroup CursorsFromFile(const std::vector<uint8_t>& file, uint16_t firstId,
                          const SourceLocation& where);

}  // namespace zt::rc
