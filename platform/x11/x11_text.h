// Window titles and text between the interface's character set (Latin-1)
// and the UTF-8 of modern X clients. Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include <string>

#include "x11/x11_connection.h"

namespace zt::x11 {

std::string Utf8FromLatin1(const std::string& text);
// Characters outside Latin-1 become `replacement`; false if there were any
// (or the UTF-8 was malformed).
bool Latin1FromUtf8(const std::string& text, std::string& out, char replacement = '?');

// A window's title in Latin-1: _NET_WM_NAME when it has one, else WM_NAME.
// Empty for none.
std::string WindowTitle(Connection& conn, Window w);
// Writes WM_NAME (Latin-1) and _NET_WM_NAME (UTF-8).
void SetWindowTitle(Connection& conn, Window w, const std::string& latin1);

}  // namespace zt::x11
