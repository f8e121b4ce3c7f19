// Parts of the list box that the combo box uses.
#pragma once

#include "winapi/dialogs.h"

namespace zt::ctl {

// Private messages between a combo box and its list.
// The list reports to this window instead of its parent (wParam: window).
constexpr UINT kListSetNotify = WM_USER + 0x100;
// A dropped list tracks the mouse for its combo box (wParam: on/off).
constexpr UINT kListTrack = WM_USER + 0x101;
// Sent by a tracking list to its combo box: the user chose (wParam 1) or
// dismissed (wParam 0) the list.
constexpr UINT kComboListDone = WM_USER + 0x102;

}  // namespace zt::ctl
