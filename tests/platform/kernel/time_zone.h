// A test's fixed time zone: the time zone rules of London or New York
// (written as POSIX TZ rules, so no zone files are needed) for as long as
// the object lives; the old setting comes back after.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// London and New York since 2007: the clock springs forward on the last
// Sunday of March at 1:00 and the second Sunday of March at 2:00.
constexpr char kLondonTime[] = "GMT0BST,M3.5.0/1,M10.5.0";
constexpr char kNewYorkTime[] = "EST5EDT,M3.2.0,M11.1.0";

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* rules) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", rules, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};
