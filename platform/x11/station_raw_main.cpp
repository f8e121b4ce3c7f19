// zt_station_raw: writes a window's station inbox as any X client can,
// bypassing the checks of the station's own sending side.
//   zt_station_raw TITLE damaged      one append of every kind of damage
//   zt_station_raw TITLE batch COUNT  COUNT posted WM_NULL records in one append
//   zt_station_raw TITLE flood RATE SECONDS
//       every 10 ms an append of RATE/100 records, each alone or damaged
//       in turn: whole, a payload over the limit, cut short, bad magic,
//       an unknown kind, a send whose reply address is no window, a
//       property of another type
// Prints "wrote N records in APPENDS appends (R refused)". Uses the display named by
// DISPLAY; the window is found by its exact title.
#include "x11/backend_names.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "backend/station.h"
#include "x11/station_wire.h"
#include "x11/x11_backend.h"

namespace {

using zt::x11::AppendRecord;
using zt::x11::RecordKind;
using zt::x11::StationRecord;

unsigned long WindowByTitle(const std::string& title) {
  auto backend = zt::CreateX11Backend();
  if (!backend || !zt::CurrentStation()) return 0;
  return zt::CurrentStation()->FindTopLevel(nullptr, &title);
}

std::string Whole(uint32_t n) {
  StationRecord r;
  r.message.message = 0;  // WM_NULL
  r.message.wParam = n;
  std::string out;
  AppendRecord(out, r);
  return out;
}

void PutWord(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The header's fields by offset: magic 0, kind 4, reply address 12,
// payload length 40.
std::string Damaged(uint32_t n, int how) {
  std::string r = Whole(n);
  switch (how) {
    case 1: PutWord(r, 40, static_cast<uint32_t>(zt::kMaxStationPayload + 1)); break;
    case 2: PutWord(r, 40, 4096); break;  // claims more than follows
    case 3: PutWord(r, 0, 0xDEADBEEF); break;
    case 4: PutWord(r, 4, 77); break;
    case 5:
      PutWord(r, 4, static_cast<uint32_t>(RecordKind::Send));
      PutWord(r, 12, 0x1F);  // no window
      break;
    default: break;
  }
  return r;
}

// An append of another type to an inbox that holds records is refused
// (BadMatch); that refusal is part of the trial, not a failure of it.
long refused = 0;
int CountRefusal(Display*, XErrorEvent*) {
  ++refused;
  return 0;
}

class Writer {
 public:
  Writer(Display* d, Window target)
      : d_(d),
        target_(target),
        inbox_(XInternAtom(d, "_ZT_INBOX", False)),
        record_(XInternAtom(d, "_ZT_RECORD", False)) {}
  void Append(const std::string& bytes, bool otherType = false) {
    XChangeProperty(d_, target_, inbox_, otherType ? XA_STRING : record_, 8, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    ++appends_;
  }
  long appends() const { return appends_; }

 private:
  Display* d_;
  Window target_;
  Atom inbox_, record_;
  long appends_ = 0;
};

int Flood(Display* d, Writer& w, int rate, int seconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long records = 0;
  for (int slice = 0; slice < seconds * 100; ++slice) {
    for (int i = 0; i < rate / 100; ++i, ++records) {
      const int how = static_cast<int>(records % 8);
      w.Append(Damaged(static_cast<uint32_t>(records), how < 6 ? how : 0), how == 6);
    }
    XSync(d, False);
    std::this_thread::sleep_until(start + std::chrono::milliseconds(10) * (slice + 1));
  }
  return static_cast<int>(records);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[2] : "";
  if (argc < 3 || (mode != "damaged" && argc < 4) || (mode == "flood" && argc < 5)) {
    std::fprintf(stderr,
                 "usage: zt_station_raw TITLE damaged | batch COUNT | flood RATE SECONDS\n");
    return 2;
  }
  unsigned long target = WindowByTitle(argv[1]);
  Display* d = XOpenDisplay(nullptr);
  if (!target || !d) {
    std::fprintf(stderr, "zt_station_raw: no window %s\n", argv[1]);
    return 1;
  }
  XSetErrorHandler(CountRefusal);
  Writer w(d, target);
  long records = 0;
  if (mode == "damaged") {
    std::string bytes;
    for (int how = 0; how < 6; ++how, ++records) bytes += Damaged(0, how);
    w.Append(bytes);
    w.Append(Whole(1), true);
    w.Append(std::string(1 << 20, '\xFF'));
    ++records;
  } else if (mode == "batch") {
    std::string bytes;
    for (long n = std::atol(argv[3]); records < n; ++records)
      bytes += Whole(static_cast<uint32_t>(records));
    w.Append(bytes);
  } else {
    records = Flood(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
  }
  XSync(d, False);
  std::printf("wrote %ld records in %ld appends (%ld refused)\n", records, w.appends(), refused);
  XCloseDisplay(d);
  return 0;
}
