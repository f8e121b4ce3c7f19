// The one table of the message numbers whose parameters carry pointers.
// Every other number in the system range, and every private (WM_USER to
// 0x7FFF) and registered (0xC000 to 0xFFFF) message, travels as numbers:
// a program cannot name a pointer to another program's memory, so no
// message of those ranges is taken to carry one.
#include "user/message_crossing.h"

#include "winapi/dde.h"
#include "winapi/user.h"

namespace zt::user {
namespace {

struct PointerMessage {
  UINT message;
  Crossing crossing;
};

constexpr PointerMessage kPointerMessages[] = {
    {WM_CREATE, Crossing::Refused},  // CREATESTRUCT
    {WM_SETTEXT, Crossing::TextIn},
    {WM_GETTEXT, Crossing::TextOut},
    {WM_WININICHANGE, Crossing::TextIn},        // the section name
    {WM_DEVMODECHANGE, Crossing::TextIn},       // the device name
    {WM_GETMINMAXINFO, Crossing::Refused},      // MINMAXINFO
    {WM_DRAWITEM, Crossing::Refused},           // DRAWITEMSTRUCT
    {WM_MEASUREITEM, Crossing::Refused},        // MEASUREITEMSTRUCT
    {WM_DELETEITEM, Crossing::Refused},         // DELETEITEMSTRUCT
    {WM_COMPAREITEM, Crossing::Refused},        // COMPAREITEMSTRUCT
    {WM_WINDOWPOSCHANGING, Crossing::Refused},  // WINDOWPOS
    {WM_WINDOWPOSCHANGED, Crossing::Refused},
    {WM_NCCREATE, Crossing::Refused},        // CREATESTRUCT
    {WM_NCCALCSIZE, Crossing::Refused},      // RECT or NCCALCSIZE_PARAMS
    {WM_GETDLGCODE, Crossing::Refused},      // MSG
    {WM_INITDIALOG, Crossing::Refused},      // the creator's value, often a pointer
    {WM_TIMER, Crossing::Refused},           // the timer procedure
    {WM_MDICREATE, Crossing::Refused},       // MDICREATESTRUCT
    {WM_DROPFILES, Crossing::Refused},       // the sender's memory block
    {WM_PAINTCLIPBOARD, Crossing::Refused},  // the sender's memory block
    {WM_SIZECLIPBOARD, Crossing::Refused},   // the sender's memory block
    {WM_ASKCBFORMATNAME, Crossing::TextOut},
};

}  // namespace

Crossing CrossingOf(UINT message) {
  if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST) return Crossing::Dde;
  if (message >= WM_USER) return Crossing::Numbers;
  for (const PointerMessage& p : kPointerMessages)
    if (p.message == message) return p.crossing;
  return Crossing::Numbers;
}

}  // namespace zt::user
