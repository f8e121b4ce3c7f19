// Line layout of the edit control's text: hard breaks ("\r\n" or "\n")
// and, for word-wrapped multi-line fields, soft breaks after the last
// blank that fits.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zt::ctl {

struct EditLine {
  size_t start = 0;  // first character
  size_t end = 0;    // one past the last shown character (before a break)
  size_t next = 0;   // first character of the following line
};

// Width in pixels of `length` characters starting at `text`.
using MeasureFn = std::function<int(const char* text, int length)>;

// Always at least one line. With wrap off, only hard breaks end lines.
std::vector<EditLine> LayoutEditText(const std::string& text, int width, bool wrap,
                                     const MeasureFn& measure);
// The line holding character index `index` (a soft break's index belongs
// to the line it starts).
size_t LineOfIndex(const std::vector<EditLine>& lines, size_t index);
// The character index nearest to pixel `x` within a line.
size_t IndexAtX(const std::string& text, const EditLine& line, int x, const MeasureFn& measure);

}  // namespace zt::ctl
