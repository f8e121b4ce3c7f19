/*
 * Splits text into display lines and maps between character indexes, lines and pixel positions.
 * LayoutEditText takes one hard line at a time from HardLine and, when wrapping, cuts pieces off
 * it with SoftBreak until the rest fits. LineOfIndex and IndexAtX work on the resulting lines,
 * which hold only offsets, so a change to the text or width calls for a new layout.
 */
#include "controls/edit_layout.h"

namespace zt::ctl {
namespace {

// Where the hard line starting at `from` ends, and where the next begins.
void HardLine(const std::string& text, size_t from, size_t* end, size_t* next) {
  size_t nl = text.find('\n', from);
  if (nl == std::string::npos) {
    *end = *next = text.size();
    return;
  }
  *end = (nl > from && text[nl - 1] == '\r') ? nl - 1 : nl;
  *next = nl + 1;
}

// The longest prefix of [start, end) that fits, broken after a blank
// where there is one; at least one character.
size_t SoftBreak(const std::string& text, size_t start, size_t end, int width,
                 const MeasureFn& measure) {
  size_t fit = start;
  while (fit < end && measure(text.data() + start, static_cast<int>(fit + 1 - start)) <= width)
    ++fit;
  if (fit == end) return end;
  // Taking one character even when none fits keeps the caller's loop moving forward.
  if (fit == start) return start + 1;
  // With "ab cd" and room for four characters, fit is 4; the blank at 2 is found at i = 3, so "cd"
  // starts the next line.
  for (size_t i = fit; i > start; --i)
    if (text[i] == ' ' || text[i - 1] == ' ') {
      size_t at = i;
      while (at < end && text[at] == ' ') ++at;  // blanks stay at the line's end
      return at;
    }
  return fit;
}

}  // namespace

std::vector<EditLine> LayoutEditText(const std::string& text, int width, bool wrap,
                                     const MeasureFn& measure) {
  std::vector<EditLine> lines;
  size_t pos = 0;
  for (;;) {
    size_t end = 0, next = 0;
    HardLine(text, pos, &end, &next);
    size_t start = pos;
    while (wrap && width > 0 && start < end &&
           measure(text.data() + start, static_cast<int>(end - start)) > width) {
      size_t cut = SoftBreak(text, start, end, width, measure);
      if (cut >= end) break;
      size_t shown = cut;
      while (shown > start && text[shown - 1] == ' ') --shown;
      lines.push_back(EditLine{start, shown, cut});
      start = cut;
    }
    lines.push_back(EditLine{start, end, next});
    // Only a line without a newline has end == next. "a\n" therefore goes on to get an empty last
    // line {2, 2, 2}, where the caret can stand.
    if (next >= text.size() && end == next) break;
    if (next >= text.size()) {
      lines.push_back(EditLine{next, next, next});
      break;
    }
    pos = next;
  }
  return lines;
}

size_t LineOfIndex(const std::vector<EditLine>& lines, size_t index) {
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (index < lines[i + 1].start) return i;
  return lines.empty() ? 0 : lines.size() - 1;
}

size_t IndexAtX(const std::string& text, const EditLine& line, int x, const MeasureFn& measure) {
  if (x <= 0) return line.start;
  int previous = 0;
  for (size_t i = line.start; i < line.end; ++i) {
    int w = measure(text.data() + line.start, static_cast<int>(i + 1 - line.start));
    // The boundary is the character's midpoint: between widths 10 and 20, x = 14 gives the index
    // before it and x = 15 the one after.
    if (x < (previous + w + 1) / 2) return i;
    previous = w;
  }
  return line.end;
}

}  // namespace zt::ctl
