// The backend on a real X display. No X headers.
#pragma once

#include <memory>

#include "backend/backend.h"

namespace zt {

// Opens the display named by DISPLAY. Returns null, after a message on
// standard error, when it cannot be opened or has no true-colour visual.
// While the backend lives, CurrentStation() and CurrentClipboard() are
// its display-wide station and clipboard.
std::unique_ptr<Backend> CreateX11Backend();

}  // namespace zt
