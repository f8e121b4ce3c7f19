// The WIN.INI [intl] values as a user may write them: any long-date
// picture, time separator and suffixes, with any clock choice, give texts
// that fit their buffers, for any day the program can show.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/date_picture.h"
#include "data/datetext.h"

namespace {

// Fills a fixed text field from the input, cut at its size.
template <size_t N>
void Take(char (&field)[N], const uint8_t*& data, size_t& size) {
  size_t length = size == 0 ? 0 : std::min<size_t>(data[0], N - 1);
  if (size > 0) ++data, --size;
  length = std::min(length, size);
  std::memcpy(field, data, length);
  field[length] = '\0';
  data += length;
  size -= length;
}

void CheckFits(const char* text, size_t size) {
  if (std::memchr(text, 0, size) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  iTime = data[0] & 1;
  iTLZero = data[0] & 2;
  const WORD day = static_cast<WORD>(data[1] | data[2] << 8);
  const WORD minutes = static_cast<WORD>(data[3] * 7);
  data += 4;
  size -= 4;
  Take(sTime, data, size);
  Take(s1159, data, size);
  Take(s2359, data, size);
  // The rest is the picture, as long as its field allows.
  const size_t picture = std::min(size, sizeof sLongDate - 1);
  std::memcpy(sLongDate, data, picture);
  sLongDate[picture] = '\0';
  intlLoaded = TRUE;
  dateCacheValid = FALSE;

  char text[40] = "";
  AppendDateText(text, day);
  CheckFits(text, sizeof text);
  char small[5] = "";
  AppendDateText(small, static_cast<WORD>(day + 1));
  CheckFits(small, sizeof small);
  for (int hour = 0; hour <= 24; hour += 6) {
    char time[16] = "";
    AppendTimeText(time, hour, minutes % 60);
    AppendHourLabel(time, hour);
    CheckFits(time, sizeof time);
  }
  char duration[24];
  FormatDuration(minutes, duration);
  CheckFits(duration, sizeof duration);
  return 0;
}
