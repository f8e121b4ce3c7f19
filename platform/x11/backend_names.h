// Xlib defines macros (Expose, FocusIn, FocusOut, CursorShape) that clash
// with names of the backend interface. Every file of platform/x11 that
// includes an X header includes this first: it reads the interface while
// those names are still free and gives the clashing ones other names.
#pragma once

#ifdef X_PROTOCOL
#error "x11/backend_names.h must come before the X headers"
#endif

#include "backend/backend.h"
#include "backend/station.h"

namespace zt::x11 {

using Shape = CursorShape;
constexpr InputKind kExposeInput = InputKind::Expose;
constexpr InputKind kFocusInInput = InputKind::FocusIn;
constexpr InputKind kFocusOutInput = InputKind::FocusOut;

}  // namespace zt::x11
