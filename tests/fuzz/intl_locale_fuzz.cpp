// The host's LC_TIME formats as any locale's data may give them, and the
// [intl] values as any WIN.INI may hold them: the keys made from the
// formats are ASCII texts that fit [intl], and the Control Panel's sample
// texts of any values fit their buffers.
#include <cstdlib>
#include <cstring>
#include <string>

#include "intl_values.h"
#include "kernel/intl_locale.h"

namespace {

// The next text of the input, up to a NUL byte.
std::string Next(const uint8_t*& data, size_t& size) {
  std::string text;
  while (size > 0) {
    const char c = static_cast<char>(*data++);
    --size;
    if (c == '\0') break;
    text += c;
  }
  return text;
}

void CheckKeys(const zt::kernel::IntlKeys& keys) {
  for (const auto& [key, value] : keys) {
    if (value.size() > 79) std::abort();
    for (char c : value) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zt::kernel::HostTimeFormats host;
  host.localeName = "xx_XX";
  host.dateFormat = Next(data, size);
  host.timeFormat = Next(data, size);
  host.timeFormat12 = Next(data, size);
  host.am = Next(data, size);
  host.pm = Next(data, size);
  if (const auto keys = zt::kernel::IntlKeysFromHost(host)) CheckKeys(*keys);

  IntlValues values;
  const std::string picture = host.dateFormat;
  lstrcpyn(values.sLongDate, picture.c_str(), sizeof values.sLongDate);
  lstrcpyn(values.sTime, host.am.c_str(), sizeof values.sTime);
  lstrcpyn(values.s1159, host.am.c_str(), sizeof values.s1159);
  lstrcpyn(values.s2359, host.pm.c_str(), sizeof values.s2359);
  values.iTime = picture.size() % 2;
  values.iTLZero = picture.size() % 3 == 0;
  char text[40] = "";
  AppendPictureDate(text, sizeof text, values.sLongDate, 2149, 12, 31, 6);
  if (std::memchr(text, 0, sizeof text) == nullptr) std::abort();
  char time[24] = "";
  AppendIntlTime(time, sizeof time, &values, 24, 59, 59);
  if (std::memchr(time, 0, sizeof time) == nullptr) std::abort();
  return 0;
}
