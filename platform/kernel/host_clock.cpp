// The host's time zone and its clock as the Date & Time applet shows and
// sets them. The clock is set through the host's time service, the
// program timedatectl started directly (no shell) with a date and time
// written from checked numbers; under the virtual clock the virtual wall
// clock is set instead.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "kernel/clock.h"
#include "winapi/kernel.h"

extern char** environ;

namespace {

constexpr const char* kTimeService = "/usr/bin/timedatectl";
constexpr const char* kSystemBus = "/run/dbus/system_bus_socket";
constexpr const char* kServiceManager = "/run/systemd/system";

// The zone's name: $TZ, else the zoneinfo file /etc/localtime points at.
std::string ZoneName() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
    return *tz == ':' ? tz + 1 : tz;
  }
  char target[256] = {};
  const ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
  if (length <= 0) return "";
  std::string path(target, static_cast<size_t>(length));
  const std::string marker = "zoneinfo/";
  const size_t at = path.find(marker);
  return at == std::string::npos ? path : path.substr(at + marker.size());
}

bool IsRealDateTime(const DOSDATETIME& t) {
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 1980 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1) return false;
  if (t.day > kDays[t.month - 1]) return false;
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  if (t.month == 2 && t.day == 29 && !leap) return false;
  return t.hour < 24 && t.minute < 60 && t.second < 60;
}

bool RunTimeService(const char* when) {
  char program[] = "timedatectl";
  char verb[] = "set-time";
  char argument[32];
  std::snprintf(argument, sizeof argument, "%s", when);
  char* args[] = {program, verb, argument, nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, kTimeService, nullptr, nullptr, args, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int GetHostTimeZoneText(LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  const long offset = local.tm_gmtoff;
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char text[320];
  const std::string zone = ZoneName();
  std::snprintf(text, sizeof text, "%s%s%s, UTC%c%02ld:%02ld", zone.c_str(),
                zone.empty() ? "" : ", ", local.tm_zone ? local.tm_zone : "",
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return static_cast<int>(std::strlen(lstrcpyn(buffer, text, size)));
}

BOOL CanSetHostClock(void) {
  if (zt::VirtualClockInUse()) return TRUE;
  if (access(kTimeService, X_OK) != 0 || access(kSystemBus, F_OK) != 0) return FALSE;
  // The service runs under the service manager; without one it is absent.
  return access(kServiceManager, F_OK) == 0 ? TRUE : FALSE;
}

BOOL SetHostLocalTime(const DOSDATETIME* time) {
  if (time == nullptr || !IsRealDateTime(*time)) return FALSE;
  if (zt::VirtualClockInUse()) {
    zt::LocalDateTime t;
    t.year = time->year;
    t.month = time->month;
    t.day = time->day;
    t.hour = time->hour;
    t.minute = time->minute;
    t.second = time->second;
    zt::SetVirtualWallClock(t);
    return TRUE;
  }
  if (!CanSetHostClock()) return FALSE;
  char when[32];
  std::snprintf(when, sizeof when, "%04u-%02u-%02u %02u:%02u:%02u", time->year, time->month,
                time->day, time->hour, time->minute, time->second);
  return RunTimeService(when) ? TRUE : FALSE;
}
