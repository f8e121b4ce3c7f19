// The help compiler's pictures on disk: read from the artwork's text
// pictures, and written as PNG images for the user's guide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "help_format.h"

namespace help {

// The text picture `folder`/`name`.txt (a 16-colour or monochrome bitmap);
// false with the reason in `error`.
bool LoadTextPicture(const std::string& folder, const std::string& name, Picture& picture,
                     std::string& error);
// The picture as a PNG image (indexed colour); empty when it cannot be
// encoded.
std::vector<uint8_t> EncodePng(const Picture& picture);

}  // namespace help
