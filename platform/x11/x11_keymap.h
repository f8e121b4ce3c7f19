// Keysyms to the interface's virtual-key codes. Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/X.h>

namespace zt::x11 {

// `base` is the key's unshifted keysym (index 0), `typed` the one the key
// gives with the current modifiers and lock state (from XLookupString);
// keypad keys follow `typed` so Num Lock decides between digits and
// cursor keys. 0 for keys without a code.
unsigned VirtualKeyFromKeysym(KeySym base, KeySym typed);

}  // namespace zt::x11
