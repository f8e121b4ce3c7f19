// DDE messages between programs. A global memory block means something
// only in the process that made it, so a DDE message to another program's
// window carries the block's bytes, and the receiving USER makes a block of
// its own and puts that handle into lParam. USER keeps the copies it made
// and the blocks its program lent until the protocol says who owns them,
// so that neither side leaks and neither frees what the other still uses.
// Internal to platform/user.
#pragma once

#include "backend/station.h"
#include "winapi/types.h"

namespace zt::user {

bool IsDdeMessage(UINT message);

// What has to happen to this program's blocks once the message is out.
struct DdeOutgoing {
  UINT message = 0;
  HWND local = nullptr;   // the sending window (wParam)
  SurfaceId partner = 0;  // the receiving window
  WORD block = 0;         // the block the message carries, 0 for none
  WORD flags = 0;         // a DATA, POKE or ADVISE block's first word; an ACK's status
  ATOM item = 0;
  WORD returnedCopy = 0;  // an ACK hands back this copy of an EXECUTE block
};

// Fills m's payload (and for the ACK of an execute, lParam) for the
// journey; false when the block cannot travel (too large).
bool DdePrepare(StationMessage& m, DdeOutgoing& out);
// After the post or send: frees or records according to the protocol.
void DdeFinish(const DdeOutgoing& out, bool delivered);
// An arriving DDE message for the local window `local`: the lParam it has
// in this process. False when it is not delivered: the partner has left
// as many blocks here as it may (it gets a negative acknowledgement).
bool DdeArrive(const StationMessage& m, HWND local, LPARAM& lParam);
// The window is being destroyed: copies it still holds are freed, blocks
// it lent are forgotten (the program keeps them).
void DdeForgetWindow(HWND local);

}  // namespace zt::user
