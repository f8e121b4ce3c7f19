// Which display a program runs on: the X display named by DISPLAY, or the
// headless backend when ZT_BACKEND=headless (tests, screenshots without X).
#pragma once

#include <memory>
#include <string>

#include "backend/backend.h"

namespace zt {

// The backend the environment asks for; null with `error` set when it
// cannot be had.
std::unique_ptr<Backend> ChooseBackend(std::string& error);

}  // namespace zt
