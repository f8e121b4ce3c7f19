// One connection to the X server with the atoms the platform uses, a trap
// for protocol errors and the detection of a lost connection. Internal to
// platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include <string>

namespace zt::x11 {

struct Atoms {
  Atom wmProtocols, wmDeleteWindow, wmSaveYourself, wmState, wmName;
  Atom utf8String, netWmName, netWmPid, netWmState, netWmStateAbove;
  Atom netWmStateSkipTaskbar, netWmStateSkipPager, netWmWindowType;
  Atom netWmWindowTypeNormal, netWmWindowTypeDialog, netWmWindowTypeUtility;
  Atom netSupportingWmCheck, netActiveWindow, motifWmHints;
  Atom netWmDesktop, netCurrentDesktop, netWmStrut, netWmStrutPartial;
  Atom clipboard, targets, text, ztClipboard;
  Atom ztClass, ztInbox, ztRecord, ztNameTable, ztStation;
};

class Connection {
 public:
  // Opens the display named by DISPLAY; check ok() afterwards.
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }
  Window root() const { return root_; }
  int screen() const { return screen_; }
  int fd() const { return fd_; }
  const Atoms& atoms() const { return atoms_; }

  // True once the server connection is known to be gone; nothing may then
  // touch the display.
  bool lost() const;
  // Looks at the socket without reading (one poll): true when the server
  // has sent something Xlib has not read yet. An end-of-file seen there
  // marks the connection lost, before Xlib could read it, and gives false.
  bool Readable();

  // A window manager that follows the EWMH runs on the display.
  bool WindowManagerRunning();

  // Reads a whole property; empty when absent. `type` receives its type.
  std::string ReadProperty(Window w, Atom property, Atom* type = nullptr, bool remove = false);
  // At most `maxBytes` of an 8-bit property from byte `offset` (a multiple
  // of 4); `left` tells how many bytes follow. With `remove` the server
  // deletes the property in the read that reaches its end.
  std::string ReadPropertyPart(Window w, Atom property, size_t offset, size_t maxBytes, bool remove,
                               Atom* type, size_t* left);

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  int screen_ = 0;
  int fd_ = -1;
  Atoms atoms_{};
};

// Collects protocol errors of the requests made while it lives instead of
// reporting them; error() syncs with the server and returns the first
// error code seen (Success when none). Nested traps share one record.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  int error();

 private:
  Display* display_;
};

}  // namespace zt::x11
