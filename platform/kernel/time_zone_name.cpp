// The host's time zone as a name of the time zone database, for programs
// that write times other programs read (calendar files). Found the way the
// C library finds the zone: TZ first, then the system's setting.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "winapi/kernel.h"

namespace {

constexpr const char kZoneDirectory[] = "/usr/share/zoneinfo/";

// A database name: letters, digits and "_+-" in parts joined by "/", no
// part starting with a dot. POSIX rules ("CET-1CEST,M3.5.0") are no name.
bool IsZoneName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
  bool partStart = true;
  for (const char c : name) {
    if (c == '/') {
      if (partStart) return false;
      partStart = true;
      continue;
    }
    if (partStart && (c == '.' || c == '-' || c == '+')) return false;
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+';
    if (!allowed) return false;
    partStart = false;
  }
  return true;
}

// The part of a zone file's path after ".../zoneinfo/", if any.
std::string NameFromPath(const std::string& path) {
  const std::string marker = "/zoneinfo/";
  const size_t at = path.rfind(marker);
  return at == std::string::npos ? std::string() : path.substr(at + marker.size());
}

bool ZoneFileExists(const std::string& name) {
  return access((kZoneDirectory + name).c_str(), R_OK) == 0;
}

std::string NameFromTz(const char* tz) {
  std::string value = tz[0] == ':' ? tz + 1 : tz;
  if (value.empty()) return "UTC";  // the C library reads an empty TZ as UTC
  if (value.front() == '/') value = NameFromPath(value);
  return IsZoneName(value) && ZoneFileExists(value) ? value : std::string();
}

std::string NameFromSystem() {
  std::ifstream file("/etc/timezone");
  std::string line;
  if (file && std::getline(file, line) && IsZoneName(line)) return line;
  char target[512];
  const ssize_t size = readlink("/etc/localtime", target, sizeof target - 1);
  if (size <= 0) return std::string();
  target[size] = '\0';
  const std::string name = NameFromPath(target);
  return IsZoneName(name) ? name : std::string();
}

}  // namespace

UINT GetHostTimeZoneName(LPSTR buffer, UINT size) {
  const char* tz = std::getenv("TZ");
  const std::string name = tz != nullptr ? NameFromTz(tz) : NameFromSystem();
  if (name.empty() || buffer == nullptr || name.size() + 1 > size) return 0;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return static_cast<UINT>(name.size());
}
