// How the parameters of a message cross to another program. A pointer
// means nothing in another process, so every message number is one of: two
// numbers that travel as they are, a text that travels as its characters,
// a buffer that the answer is copied back into, a DDE message whose blocks
// the DDE transfer carries, or a message whose parameters point into the
// sender's memory and which is therefore never delivered (the answer is
// 0). Internal to platform/user.
#pragma once

#include "winapi/types.h"

namespace zt::user {

enum class Crossing {
  Numbers,  // wParam and lParam are numbers
  TextIn,   // lParam points to a NUL-ended text
  TextOut,  // lParam is a buffer of wParam bytes for a text answer
  Dde,      // lParam carries atoms and global memory blocks
  Refused,  // a parameter points into the sender's memory
};

Crossing CrossingOf(UINT message);

}  // namespace zt::user
