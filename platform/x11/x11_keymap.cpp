/*
 * Turns a pair of X keysyms into one virtual-key code, or 0 when there is none. The pair is first
 * cut down to a single keysym. Runs of consecutive keysyms are then converted by arithmetic, and
 * what is left is looked up in the table by a linear search.
 */
#include "x11/backend_names.h"

#include "x11/x11_keymap.h"

#include <X11/keysym.h>

namespace zt::x11 {
namespace {

struct KeyPair {
  KeySym sym;
  unsigned vk;
};

// Keys whose code does not follow from a character range.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},
    {XK_Return, 0x0D},
    {XK_Shift_L, 0x10},
    {XK_Shift_R, 0x10},
    {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},
    {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},
    {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B},
    {XK_space, 0x20},
    {XK_Prior, 0x21},
    {XK_Next, 0x22},
    {XK_End, 0x23},
    {XK_Home, 0x24},
    {XK_Left, 0x25},
    {XK_Up, 0x26},
    {XK_Right, 0x27},
    {XK_Down, 0x28},
    {XK_Print, 0x2C},
    {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    // The keypad with Num Lock off, and its operators.
    {XK_KP_Home, 0x24},
    {XK_KP_Up, 0x26},
    {XK_KP_Prior, 0x21},
    {XK_KP_Left, 0x25},
    {XK_KP_Begin, 0x0C},
    {XK_KP_Right, 0x27},
    {XK_KP_End, 0x23},
    {XK_KP_Down, 0x28},
    {XK_KP_Next, 0x22},
    {XK_KP_Insert, 0x2D},
    {XK_KP_Delete, 0x2E},
    {XK_KP_Enter, 0x0D},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
    // Punctuation keys of a US keyboard.
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
};

// The range takes in the keypad's operators and its cursor keys as well as its digits, so a keypad
// key is recognised in either Num Lock state.
bool IsKeypad(KeySym sym) {
  return sym >= XK_KP_Space && sym <= XK_KP_9;
}

// Both letter cases give the same code: XK_c and XK_C are each 'A' + 2, 0x43. F5 gives 0x70 + 4,
// 0x74. No range yields 0, so 0 can mean no match.
unsigned FromRanges(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<unsigned>(sym - XK_a);
  if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<unsigned>(sym - XK_A);
  if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<unsigned>(sym - XK_0);
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return 0x60 + static_cast<unsigned>(sym - XK_KP_0);
  if (sym >= XK_F1 && sym <= XK_F24) return 0x70 + static_cast<unsigned>(sym - XK_F1);
  return 0;
}

}  // namespace

unsigned VirtualKeyFromKeysym(KeySym base, KeySym typed) {
  // Shift must not change the code of an ordinary key: Shift+1 types XK_exclam, which has no
  // entry, while its base XK_1 gives 0x31. A keypad key with base XK_KP_Home gives 0x67 when it
  // types XK_KP_7 and 0x24 when it types XK_KP_Home.
  KeySym sym = IsKeypad(base) || IsKeypad(typed) ? typed : base;
  if (unsigned vk = FromRanges(sym)) return vk;
  for (const KeyPair& k : kKeys)
    if (k.sym == sym) return k.vk;
  return 0;
}

}  // namespace zt::x11
