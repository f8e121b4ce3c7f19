// CF_TEXT over the CLIPBOARD selection. The owner's text is kept here and
// handed out from the event loop; reading asks the owner for UTF8_STRING,
// then STRING. Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "backend/clipboard.h"
#include "x11/x11_connection.h"
#include "x11/x11_pump.h"

namespace zt::x11 {

class X11Clipboard final : public Clipboard {
 public:
  X11Clipboard(Connection& conn, EventPump& pump, Window window);

  bool SetText(const std::string& text) override;
  bool GetText(std::string& text) override;
  void Clear() override;

  // Handles the event if it belongs to the selection.
  bool HandleEvent(const XEvent& event);

 private:
  void Answer(const XSelectionRequestEvent& request);
  bool WriteTarget(Window requestor, Atom property, Atom target);
  std::optional<std::string> Convert(Atom target);

  Connection& conn_;
  EventPump& pump_;
  Window window_;
  std::optional<std::string> owned_;  // Latin-1, LF line ends
  Time ownedSince_ = CurrentTime;
  bool answered_ = false;  // a SelectionNotify for our request came
  Atom answerProperty_ = None;
};

// CR LF pairs to LF and back.
std::string UnixLineEnds(const std::string& text);
std::string DosLineEnds(const std::string& text);

}  // namespace zt::x11
