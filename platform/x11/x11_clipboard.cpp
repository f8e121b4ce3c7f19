/*
 * Passes text between the program and other X clients through the CLIPBOARD selection. While
 * owned_ holds a value, this side serves it: HandleEvent gives requests for its window to Answer,
 * and a SelectionClear drops the text. Otherwise GetText asks the owner through Convert, which
 * pumps events until HandleEvent has noted the reply, so the pump must route selection events back
 * here. Text is kept as Latin-1 with LF ends and returned with CR LF.
 */
#include "x11/backend_names.h"

#include "x11/x11_clipboard.h"

#include <X11/Xatom.h>

#include "x11/x11_text.h"

namespace zt::x11 {
namespace {
// Limits one Convert; GetText can make two, so a silent owner may hold the caller for about two
// seconds.
constexpr uint64_t kAnswerTimeoutMs = 1000;
}

// Only a CR directly before an LF goes: "a\r\nb" becomes "a\nb", while a lone CR stays.
std::string UnixLineEnds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}

std::string DosLineEnds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Looks back in the input, not the output, so an existing pair is not doubled: "a\nb\r\n"
    // becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

X11Clipboard::X11Clipboard(Connection& conn, EventPump& pump, Window window)
    : conn_(conn), pump_(pump), window_(window) {}

bool X11Clipboard::SetText(const std::string& text) {
  if (conn_.lost()) return false;
  Display* d = conn_.display();
  ownedSince_ = pump_.LastInputTime();
  XSetSelectionOwner(d, conn_.atoms().clipboard, window_, ownedSince_);
  // Setting the owner brings no reply, and the server ignores a request with an outdated time, so
  // the result is asked for.
  if (XGetSelectionOwner(d, conn_.atoms().clipboard) != window_) return false;
  owned_ = UnixLineEnds(text.substr(0, text.find('\0')));
  return true;
}

void X11Clipboard::Clear() {
  if (owned_ && !conn_.lost()) {
    // Given the time of taking over, the server ignores this if another client has become owner
    // since.
    XSetSelectionOwner(conn_.display(), conn_.atoms().clipboard, None, ownedSince_);
    XFlush(conn_.display());
  }
  owned_.reset();
}

bool X11Clipboard::GetText(std::string& text) {
  if (owned_) {
    text = DosLineEnds(*owned_);
    return true;
  }
  if (conn_.lost()) return false;
  std::optional<std::string> got = Convert(conn_.atoms().utf8String);
  if (got) {
    std::string latin1;
    Latin1FromUtf8(*got, latin1);
    got = latin1;
  } else {
    got = Convert(XA_STRING);
  }
  if (!got) return false;
  text = DosLineEnds(got->substr(0, got->find('\0')));
  return true;
}

std::optional<std::string> X11Clipboard::Convert(Atom target) {
  Display* d = conn_.display();
  Atom property = conn_.atoms().ztClipboard;
  // Removes leftovers of an earlier answer, so they cannot be read as this one.
  XDeleteProperty(d, window_, property);
  answered_ = false;
  XConvertSelection(d, conn_.atoms().clipboard, target, property, window_, pump_.LastInputTime());
  XFlush(d);
  if (!pump_.PumpUntil([&] { return answered_; }, pump_.NowMs() + kAnswerTimeoutMs))
    return std::nullopt;
  // None means that the owner refused the target or that there is no owner.
  if (answerProperty_ == None) return std::nullopt;
  Atom type = None;
  std::string data = conn_.ReadProperty(window_, property, &type, true);
  if (type != target) return std::nullopt;  // INCR transfers are not taken
  return data;
}

// Needs owned_ to be set, which Answer checks first.
bool X11Clipboard::WriteTarget(Window requestor, Atom property, Atom target) {
  Display* d = conn_.display();
  const Atoms& a = conn_.atoms();
  if (target == a.targets) {
    Atom list[] = {a.targets, a.utf8String, XA_STRING, a.text};
    XChangeProperty(d, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(list), 4);
    return true;
  }
  std::string bytes;
  Atom type = target;
  if (target == a.utf8String) {
    bytes = Utf8FromLatin1(*owned_);
  } else if (target == XA_STRING || target == a.text) {
    bytes = *owned_;
    // TEXT leaves the encoding to the owner, so the reply names the type really sent.
    type = XA_STRING;
  } else {
    return false;
  }
  // One request must carry it: very large texts would need INCR.
  if (bytes.size() + 64 > static_cast<size_t>(XMaxRequestSize(d)) * 4) return false;
  XChangeProperty(d, requestor, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  return true;
}

void X11Clipboard::Answer(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = request.display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Old clients name no property; they mean the target's name.
  Atom property = request.property == None ? request.target : request.property;
  bool ok = false;
  {
    ErrorTrap trap(conn_.display());
    ok = owned_ && request.selection == conn_.atoms().clipboard &&
         WriteTarget(request.requestor, property, request.target);
    // The sync in error() tells whether the requestor's window took the property before the reply
    // claims so.
    if (trap.error() != Success) ok = false;
  }
  // A refusal is sent too, as None, so the requestor is not left waiting.
  reply.property = ok ? property : None;
  XEvent event;
  event.xselection = reply;
  ErrorTrap trap(conn_.display());
  XSendEvent(conn_.display(), request.requestor, False, NoEventMask, &event);
}

bool X11Clipboard::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case SelectionRequest:
      if (event.xselectionrequest.owner != window_) return false;
      Answer(event.xselectionrequest);
      return true;
    case SelectionClear:
      if (event.xselectionclear.window != window_) return false;
      if (event.xselectionclear.selection == conn_.atoms().clipboard) owned_.reset();
      return true;
    case SelectionNotify:
      if (event.xselection.requestor != window_) return false;
      answered_ = true;
      answerProperty_ = event.xselection.property;
      return true;
    default: return false;
  }
}

}  // namespace zt::x11
