// Text on the display's clipboard, behind USER's clipboard calls: the
// interface's CF_TEXT (Windows character set, CR LF line ends) over the X
// CLIPBOARD selection on X11. No X headers: USER includes this.
#pragma once

#include <string>

namespace zt {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Makes this program the clipboard's owner with `text`; other programs
  // get it from this program's event loop for as long as it runs. False
  // when the display refuses the ownership.
  virtual bool SetText(const std::string& text) = 0;
  // The clipboard's text, from whichever program owns it; false when there
  // is none or the owner does not answer within a second.
  virtual bool GetText(std::string& text) = 0;
  // Gives up the ownership and forgets the text.
  virtual void Clear() = 0;
};

// The clipboard of this process, or null without a display. Set by the
// X11 backend while it runs.
inline Clipboard*& CurrentClipboardSlot() {
  static Clipboard* clipboard = nullptr;
  return clipboard;
}
inline Clipboard* CurrentClipboard() {
  return CurrentClipboardSlot();
}
inline void SetCurrentClipboard(Clipboard* clipboard) {
  CurrentClipboardSlot() = clipboard;
}

}  // namespace zt
