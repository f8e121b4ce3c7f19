// The station through the X server. Messages are records appended to the
// _ZT_INBOX property of the addressed window (one X request, so records
// of several senders never interleave); the owner reads and deletes the
// property in one request when the server reports the change. Replies go
// to the inbox of the sender's hidden station window. Internal to
// platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include <deque>
#include <map>
#include <set>

#include "backend/station.h"
#include "x11/station_wire.h"
#include "x11/x11_connection.h"
#include "x11/x11_names.h"
#include "x11/x11_pump.h"

namespace zt::x11 {

class X11Station final : public Station {
 public:
  X11Station(Connection& conn, EventPump& pump);
  ~X11Station() override;
  X11Station(const X11Station&) = delete;
  X11Station& operator=(const X11Station&) = delete;

  // The hidden window that receives replies; it also owns the clipboard.
  Window window() const { return window_; }
  // Handles the event if it belongs to the station. `message` tells that
  // one or more messages were handed to the handler, the last for `target`.
  bool HandleEvent(const XEvent& event, bool& message, Window& target);

  uint32_t RegisterName(const std::string& name) override { return names_.Register(name); }
  uint32_t FindName(const std::string& name) override { return names_.Find(name); }
  std::string NameOf(uint32_t number) override { return names_.NameOf(number); }
  void MarkSurface(SurfaceId id, const std::string& className) override;
  SurfaceId FindTopLevel(const std::string* className, const std::string* title) override;
  std::vector<SurfaceId> OurTopLevels() override;
  bool SurfaceExists(SurfaceId id) override;
  std::string SurfaceTitle(SurfaceId id) override;
  SurfaceId FocusedSurface() override;
  bool Post(const StationMessage& message) override;
  int64_t Send(const StationMessage& message, int timeoutMs, bool* answered,
               std::vector<uint8_t>* replyPayload) override;
  int Broadcast(const StationMessage& message) override;
  void SetHandler(StationHandler* handler) override { handler_ = handler; }
  bool ClaimInstance(const std::string& programName) override;

 private:
  bool Append(Window target, const StationRecord& record);
  void DropQueuedChanges(Window w);
  void ReadInbox(Window w);
  bool Take(Window w, StationRecord&& record);
  void RunQueue(bool& message, Window& target);
  void Watch(Window w);
  // Top-level client windows of every program, top first.
  std::vector<Window> ClientWindows();
  Window ClientOf(Window frame, int depth);
  bool IsClient(Window w);
  std::string ClassOf(Window w);

  Connection& conn_;
  EventPump& pump_;
  NameRegistry names_;
  Window window_ = 0;
  StationHandler* handler_ = nullptr;
  uint32_t nextSerial_ = 1;
  // Posts and sends not yet handled, and their payloads' bytes: a flood
  // beyond the bounds is dropped.
  static constexpr size_t kMaxQueuedRecords = 10000;
  static constexpr size_t kMaxQueuedBytes = 8 << 20;
  std::deque<StationRecord> queue_;
  size_t queuedBytes_ = 0;
  std::set<uint32_t> waiting_;                  // serials of sends waiting for replies
  std::map<uint32_t, StationMessage> replies_;  // result in lParam, and a payload
  std::set<Window> watched_;                    // other programs' windows we know the end of
  std::set<Window> gone_;
};

}  // namespace zt::x11
