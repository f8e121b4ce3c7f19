// WIN.INI [intl] from the host's locale: the date and time formats of
// LC_TIME turned into the keys the programs read, and the section written
// once when WIN.INI has none.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zt::kernel {

// What the host's locale says of dates and times (nl_langinfo of LC_TIME).
struct HostTimeFormats {
  std::string localeName;    // the LC_TIME locale's name, "" for none
  std::string dateFormat;    // D_FMT, e.g. "%d.%m.%Y"
  std::string timeFormat;    // T_FMT, e.g. "%H:%M:%S" or "%r"
  std::string timeFormat12;  // T_FMT_AMPM, what "%r" stands for
  std::string am;            // AM_STR
  std::string pm;            // PM_STR
};

// Key and value, in the order they are written.
using IntlKeys = std::vector<std::pair<std::string, std::string>>;

// The interface's documented US defaults.
IntlKeys UsIntlKeys();
// The keys the host's formats give; nullopt for the C and POSIX locales
// and for formats that have no [intl] form (then the US defaults stand).
std::optional<IntlKeys> IntlKeysFromHost(const HostTimeFormats& host);
// The user's LC_TIME locale as the environment names it (LC_ALL, then
// LC_TIME, then LANG); nullopt when it is not installed.
std::optional<HostTimeFormats> ReadHostTimeFormats();
// The keys of the user's locale, or the US defaults.
IntlKeys HostOrUsIntlKeys();

// Writes [intl] from the host's locale into the WIN.INI at `hostPath`
// when the file has no such section. Checked once per path and process.
void SeedIntlSection(const std::string& hostPath);
// Forgets which paths were checked (tests).
void ForgetIntlSeeding();

}  // namespace zt::kernel
