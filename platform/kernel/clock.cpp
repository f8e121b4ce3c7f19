// The platform's one time source: the system clock, or a virtual clock that
// tests set and advance by hand.
#include "kernel/clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "winapi/kernel.h"

namespace zt {
namespace {

using namespace std::chrono;

// Where the virtual monotonic clock starts: far from 0 so that code which
// subtracts a period from "now" does not wrap.
constexpr uint64_t kVirtualMonotonicStart = 1'000'000;

struct VirtualClock {
  bool inUse = false;
  int64_t wallSeconds = 0;  // local time as seconds since 1970-01-01
  uint64_t wallMsFraction = 0;
  uint64_t monotonicMs = kVirtualMonotonicStart;
};

std::mutex& ClockMutex() {
  static std::mutex mutex;
  return mutex;
}

VirtualClock& Virtual() {
  static VirtualClock clock;
  return clock;
}

int64_t SecondsFromLocal(const LocalDateTime& t) {
  const sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} /
                     std::chrono::day{static_cast<unsigned>(t.day)}};
  return day.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

LocalDateTime LocalFromSeconds(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const sys_days day{std::chrono::days{days}};
  const year_month_day ymd{day};
  LocalDateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  t.dayOfWeek = static_cast<int>(weekday{day}.c_encoding());
  return t;
}

// Whether the virtual clock is in use, readable without the mutex: the
// system clock, the normal case, is read with no lock at all.
std::atomic<bool> virtualInUse{false};

// The last conversion, kept because the clock is read several times in a
// row (the clock program reads it four times a tick) and the conversion to
// local time is the costly part. One per thread for the system clock; the
// virtual clock's is guarded by the clock's mutex.
struct LastLocal {
  bool valid = false;
  int64_t seconds = 0;
  LocalDateTime local;
};

LocalDateTime Remembered(LastLocal& last, int64_t seconds, LocalDateTime (*convert)(int64_t)) {
  if (!last.valid || last.seconds != seconds) {
    last.local = convert(seconds);
    last.seconds = seconds;
    last.valid = true;
  }
  return last.local;
}

LocalDateTime SystemLocalFromSeconds(int64_t seconds) {
  const std::time_t now = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&now, &parts);
  LocalDateTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;  // no leap second
  t.dayOfWeek = parts.tm_wday;
  return t;
}

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", a valid date and time.
bool ParseStartTime(const char* text, LocalDateTime& t) {
  int length = 0;
  t.second = 0;
  if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                  &length) != 5) {
    return false;
  }
  const char* rest = text + length;
  if (*rest == ':') {
    if (std::sscanf(rest, ":%2d%n", &t.second, &length) != 1) return false;
    rest += length;
  }
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            std::chrono::day{static_cast<unsigned>(t.day)}};
  return *rest == '\0' && date.ok() && t.hour >= 0 && t.hour < 24 && t.minute >= 0 &&
         t.minute < 60 && t.second >= 0 && t.second < 60;
}

// How far the clock is set ahead of the system clock (negative: behind):
// ZT_START_TIME names the local time at which the process's clock starts;
// from there it runs at the system clock's pace. A value that is not a
// local time is reported on stderr and ignored.
int64_t OffsetFromEnvironment() {
  const char* text = std::getenv("ZT_START_TIME");
  if (text == nullptr || *text == '\0') return 0;
  LocalDateTime start;
  std::tm parts{};
  if (ParseStartTime(text, start)) {
    parts.tm_year = start.year - 1900;
    parts.tm_mon = start.month - 1;
    parts.tm_mday = start.day;
    parts.tm_hour = start.hour;
    parts.tm_min = start.minute;
    parts.tm_sec = start.second;
    parts.tm_isdst = -1;
    const std::time_t at = std::mktime(&parts);
    if (at != static_cast<std::time_t>(-1)) return static_cast<int64_t>(at - std::time(nullptr));
  }
  std::fprintf(stderr,
               "ZT_START_TIME=\"%s\" is not a local time like \"2027-03-10 10:00\"; "
               "ignored, the clock shows the system time.\n",
               text);
  return 0;
}

// The system clock's time as seconds since 1970, moved by ZT_START_TIME
// (read once, at the first reading of the clock).
int64_t SystemSeconds() {
  static const int64_t offset = OffsetFromEnvironment();
  return static_cast<int64_t>(std::time(nullptr)) + offset;
}

// The longest run of local times a clock change skips that is looked for.
constexpr int kLongestSkip = 3 * 60;

bool SameMinute(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
         a.tm_hour == b.tm_hour && a.tm_min == b.tm_min;
}

// Whether some moment shows this local time: converted to a moment and
// back, a time the clock skips comes back as another time.
bool LocalTimeExists(const LocalDateTime& t) {
  std::tm wanted{};
  wanted.tm_year = t.year - 1900;
  wanted.tm_mon = t.month - 1;
  wanted.tm_mday = t.day;
  wanted.tm_hour = t.hour;
  wanted.tm_min = t.minute;
  wanted.tm_isdst = -1;
  std::tm asked = wanted;
  const std::time_t moment = std::mktime(&asked);
  std::tm shown{};
  if (moment == static_cast<std::time_t>(-1) || !localtime_r(&moment, &shown)) return true;
  return SameMinute(shown, wanted);
}

}  // namespace

LocalDateTime LocalNow() {
  if (!virtualInUse.load(std::memory_order_acquire)) {
    thread_local LastLocal last;
    return Remembered(last, SystemSeconds(), SystemLocalFromSeconds);
  }
  std::lock_guard lock(ClockMutex());
  static LastLocal last;
  if (!Virtual().inUse) return SystemLocalFromSeconds(SystemSeconds());
  return Remembered(last, Virtual().wallSeconds, LocalFromSeconds);
}

uint64_t MonotonicMs() {
  if (virtualInUse.load(std::memory_order_acquire)) {
    std::lock_guard lock(ClockMutex());
    if (Virtual().inUse) return Virtual().monotonicMs;
  }
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void UseVirtualClock(const LocalDateTime& start) {
  std::lock_guard lock(ClockMutex());
  VirtualClock& clock = Virtual();
  if (!clock.inUse) {
    clock.monotonicMs = kVirtualMonotonicStart;
  }
  clock.inUse = true;
  clock.wallSeconds = SecondsFromLocal(start);
  clock.wallMsFraction = 0;
  virtualInUse.store(true, std::memory_order_release);
}

bool VirtualClockInUse() {
  std::lock_guard lock(ClockMutex());
  return Virtual().inUse;
}

void AdvanceVirtualClock(uint64_t ms) {
  std::lock_guard lock(ClockMutex());
  VirtualClock& clock = Virtual();
  clock.monotonicMs += ms;
  const uint64_t total = clock.wallMsFraction + ms;
  clock.wallSeconds += static_cast<int64_t>(total / 1000);
  clock.wallMsFraction = total % 1000;
}

void SetVirtualWallClock(const LocalDateTime& now) {
  std::lock_guard lock(ClockMutex());
  Virtual().wallSeconds = SecondsFromLocal(now);
  Virtual().wallMsFraction = 0;
}

void UseSystemClock() {
  std::lock_guard lock(ClockMutex());
  Virtual().inUse = false;
  virtualInUse.store(false, std::memory_order_release);
}

}  // namespace zt

DWORD GetTickCount(void) {
  return static_cast<DWORD>(zt::MonotonicMs());
}

DWORD GetCurrentTime(void) {
  return GetTickCount();
}

void DosGetDateTime(LPDOSDATETIME now) {
  const zt::LocalDateTime local = zt::LocalNow();
  now->year = static_cast<WORD>(local.year);
  now->month = static_cast<BYTE>(local.month);
  now->day = static_cast<BYTE>(local.day);
  now->dayofweek = static_cast<BYTE>(local.dayOfWeek);
  now->hour = static_cast<BYTE>(local.hour);
  now->minute = static_cast<BYTE>(local.minute);
  now->second = static_cast<BYTE>(local.second);
}

UINT GetSkippedLocalMinutes(WORD year, UINT month, UINT day, UINT minuteOfDay) {
  const int64_t midnight =
      zt::SecondsFromLocal({int{year}, static_cast<int>(month), static_cast<int>(day), 0, 0, 0, 0});
  for (UINT skipped = 0; skipped <= zt::kLongestSkip; ++skipped) {
    const int64_t moment = midnight + static_cast<int64_t>(minuteOfDay + skipped) * 60;
    if (zt::LocalTimeExists(zt::LocalFromSeconds(moment))) return skipped;
  }
  return 0;
}
