/*
 * Converts text between Latin-1 and UTF-8 and uses that for window titles. A title is written as
 * two properties, WM_NAME in Latin-1 and _NET_WM_NAME in UTF-8, and read back from the UTF-8 one
 * first. Going to UTF-8 loses nothing; coming back puts a replacement for what Latin-1 cannot
 * hold.
 */
#include "x11/backend_names.h"

#include "x11/x11_text.h"

#include <X11/Xatom.h>

namespace zt::x11 {

std::string Utf8FromLatin1(const std::string& text) {
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x80) {
      out.push_back(c);
    } else {
      // The two top bits go into the lead byte and the six low ones into the second: 0xE9 becomes
      // 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

bool Latin1FromUtf8(const std::string& text, std::string& out, char replacement) {
  out.clear();
  bool exact = true;
  for (size_t i = 0; i < text.size();) {
    auto u = static_cast<unsigned char>(text[i]);
    int extra = u < 0x80 ? 0 : (u >> 5) == 6 ? 1 : (u >> 4) == 14 ? 2 : (u >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(replacement);
      exact = false;
      ++i;
      continue;
    }
    uint32_t code = extra == 0 ? u : u & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      code = (code << 6) | (c & 0x3F);
    }
    if (ok && code <= 0xFF) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(replacement);
      exact = false;
    }
    // A malformed sequence gives up one byte only, so 0xC3 0x41 becomes the replacement and then
    // 'A'; a well-formed character outside Latin-1 is passed whole and leaves a single
    // replacement.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return exact;
}

std::string WindowTitle(Connection& conn, Window w) {
  Atom type = None;
  std::string net = conn.ReadProperty(w, conn.atoms().netWmName, &type);
  std::string title;
  if (type == conn.atoms().utf8String && !net.empty()) {
    Latin1FromUtf8(net, title);
    return title;
  }
  std::string name = conn.ReadProperty(w, XA_WM_NAME, &type);
  if (type == conn.atoms().utf8String) {
    Latin1FromUtf8(name, title);
    return title;
  }
  return name;  // STRING is Latin-1; plain ASCII compound text reads the same
}

void SetWindowTitle(Connection& conn, Window w, const std::string& latin1) {
  Display* d = conn.display();
  XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()),
                  static_cast<int>(latin1.size()));
  std::string utf8 = Utf8FromLatin1(latin1);
  // WindowTitle prefers this property, so an old value left here would hide the new WM_NAME.
  XChangeProperty(d, w, conn.atoms().netWmName, conn.atoms().utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
}

}  // namespace zt::x11
