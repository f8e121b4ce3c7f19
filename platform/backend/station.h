// The window station shared by every program on one display: names that
// mean the same number everywhere, top-level windows of other programs, and
// messages between programs. platform/x11 implements it through the X
// server; without a display there is no station and everything stays
// inside the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/backend.h"

namespace zt {

// How long a synchronous send waits for a receiver that does not answer.
constexpr int kStationSendTimeoutMs = 5000;
// Registered names are numbered from here to 0xFFFF.
constexpr uint32_t kFirstStationName = 0xC000;
constexpr uint32_t kLastStationName = 0xFFFF;
// Largest payload a message may carry.
constexpr size_t kMaxStationPayload = 256 * 1024;

struct StationMessage {
  SurfaceId target = 0;  // the top-level window addressed
  SurfaceId source = 0;  // the sending program's window, 0 for none
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  std::vector<uint8_t> payload;  // e.g. a global memory block, an atom name
  bool sent = false;             // synchronous: the handler's result goes back
};

class StationHandler {
 public:
  virtual ~StationHandler() = default;
  // A message from another program (or from this one through the station)
  // for one of this program's top-level windows. Called from inside
  // Backend::WaitInput and from inside a Send that is waiting for its
  // answer. The result, and what the handler puts in `replyPayload` (a
  // text asked for, at most kMaxStationPayload bytes), go back to the
  // sender of a sent message and are ignored for a posted one.
  virtual int64_t OnStationMessage(const StationMessage& message,
                                   std::vector<uint8_t>& replyPayload) = 0;
};

class Station {
 public:
  virtual ~Station() = default;

  // The display-wide number of a name (case-insensitive, as atoms are),
  // kFirstStationName..kLastStationName; 0 when the table is full or the
  // name is empty or longer than 255 characters. Numbers are never reused
  // while the display runs.
  virtual uint32_t RegisterName(const std::string& name) = 0;
  // The number of a name already registered by some program; 0 if none.
  virtual uint32_t FindName(const std::string& name) = 0;
  // The name registered under a number, as first spelt; empty if none.
  virtual std::string NameOf(uint32_t number) = 0;

  // Marks a top-level surface of this program as one of ours with its
  // window class name, so that other programs can find it by class and
  // reach it by broadcast.
  virtual void MarkSurface(SurfaceId id, const std::string& className) = 0;
  // The topmost top-level window on the display that matches. A null
  // className matches any window of any X client by title alone; with a
  // className only our programs' windows of that class (compared without
  // regard to case) match. A null title matches any title; titles compare
  // exactly. 0 when none matches.
  virtual SurfaceId FindTopLevel(const std::string* className, const std::string* title) = 0;
  // The top-level windows of all our programs on the display, top first.
  virtual std::vector<SurfaceId> OurTopLevels() = 0;
  virtual bool SurfaceExists(SurfaceId id) = 0;
  virtual std::string SurfaceTitle(SurfaceId id) = 0;
  // The top-level window that has the keyboard focus, of any program; 0
  // when none does or it cannot be told.
  virtual SurfaceId FocusedSurface() = 0;

  // Queues a message for message.target; false when it cannot be delivered
  // (the window is gone, the payload is too large).
  virtual bool Post(const StationMessage& message) = 0;
  // Delivers a message and waits for the receiver's result. While waiting,
  // messages sent to this program are handled. Returns 0 (and *answered
  // false) when the window is gone, its program dies, or no answer comes
  // within timeoutMs. The reply's payload goes to *replyPayload when it is
  // not null.
  virtual int64_t Send(const StationMessage& message, int timeoutMs, bool* answered,
                       std::vector<uint8_t>* replyPayload) = 0;
  // Posts the message to every top-level window of our programs (this one
  // included); returns how many were reached.
  virtual int Broadcast(const StationMessage& message) = 0;

  virtual void SetHandler(StationHandler* handler) = 0;

  // Claims the display-wide instance of a program (its module name, e.g.
  // "ZENTRAVE.EXE", compared without regard to case) for this process.
  // False when another live process on the display holds it: that one is
  // the previous instance. The claim ends with the process.
  virtual bool ClaimInstance(const std::string& programName) = 0;
};

// The station of this process, or null when there is none (no display).
// The X11 backend sets it when it opens the display and clears it when it
// closes.
inline Station*& CurrentStationSlot() {
  static Station* station = nullptr;
  return station;
}
inline Station* CurrentStation() {
  return CurrentStationSlot();
}
inline void SetCurrentStation(Station* station) {
  CurrentStationSlot() = station;
}

}  // namespace zt
