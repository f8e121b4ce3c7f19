// DrawText: formatted text in a rectangle, with alignment, word breaks,
// tabs and & mnemonics.
#include <cstring>
#include <string>
#include <vector>

#include "gdi/paint.h"
#include "gdi/text_render.h"

using namespace zt::gdi;

namespace {

struct Line {
  std::string text;
  std::vector<int> mnemonics;  // indices in text of the underlined characters
};

// Removes the & markers: "&&" is a literal &, "&x" underlines x.
Line StripPrefixes(const std::string& raw, bool prefixes) {
  Line line;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (prefixes && raw[i] == '&' && i + 1 < raw.size()) {
      ++i;
      // The index is taken before the character is appended, so it refers to the stripped text:
      // "&File" gives "File" with mnemonic 0, and "a&&b" gives "a&b" with none.
      if (raw[i] != '&') line.mnemonics.push_back(static_cast<int>(line.text.size()));
    } else if (prefixes && raw[i] == '&') {
      continue;  // a trailing & shows nothing
    }
    line.text += raw[i];
  }
  return line;
}

std::string ExpandTabs(const std::string& s, int tabWidthChars) {
  std::string out;
  for (char c : s) {
    if (c != '\t') {
      out += c;
      continue;
    }
    // Fills up to the next multiple of the tab width. At width 8, a tab after "ab" adds 6 spaces,
    // and one already at a multiple adds 8.
    size_t n = static_cast<size_t>(tabWidthChars) - out.size() % static_cast<size_t>(tabWidthChars);
    out.append(n, ' ');
  }
  return out;
}

int Width(RealFont& font, const std::string& s) {
  return MeasureRun(font, s.data(), static_cast<int>(s.size()));
}

// Splits a paragraph at spaces so that each line fits `maxWidth` where it
// can; a word wider than the rectangle stands on a line of its own.
void WrapParagraph(RealFont& font, const std::string& text, int maxWidth, bool prefixes,
                   std::vector<Line>& out) {
  std::string line;
  bool empty = true;
  size_t start = 0;
  while (true) {
    size_t end = text.find(' ', start);
    std::string word = text.substr(start, end == std::string::npos ? end : end - start);
    std::string candidate = empty ? word : line + " " + word;
    // The stripped text is measured, so & markers take no width. The first word of a line is
    // accepted without this test, which is how an overlong word gets its own line and the loop
    // still moves on.
    if (!empty && Width(font, StripPrefixes(candidate, prefixes).text) > maxWidth) {
      out.push_back(StripPrefixes(line, prefixes));
      // The space at the break is dropped, and the word that didn't fit opens the next line.
      candidate = word;
    }
    line = candidate;
    empty = false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  out.push_back(StripPrefixes(line, prefixes));
}

std::vector<Line> LayOut(RealFont& font, const std::string& text, UINT format, int maxWidth) {
  bool prefixes = !(format & DT_NOPREFIX);
  std::vector<Line> lines;
  if (format & DT_SINGLELINE) {
    std::string flat;
    for (char c : text) {
      // Line ends are removed without a space in their place: "a\r\nb" becomes "ab".
      if (c != '\r' && c != '\n') flat += c;
    }
    lines.push_back(StripPrefixes(flat, prefixes));
    return lines;
  }
  size_t start = 0;
  // The <= lets text ending in a newline yield a last, empty line: "a\n" gives two lines, and
  // empty text gives one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (format & DT_WORDBREAK) {
      WrapParagraph(font, paragraph, maxWidth, prefixes, lines);
    } else {
      lines.push_back(StripPrefixes(paragraph, prefixes));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

int DrawText(HDC handle, LPCSTR text, int length, LPRECT rect, UINT format) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !text || !rect) return 0;
  // A negative length means that the text is null-terminated.
  if (length < 0) length = static_cast<int>(std::strlen(text));
  RealFont& font = CurrentFont(*dc);
  std::string source(text, static_cast<size_t>(length));
  if (format & DT_EXPANDTABS) source = ExpandTabs(source, 8);
  std::vector<Line> lines = LayOut(font, source, format, rect->right - rect->left);
  int lineHeight = font.Height() + ((format & DT_EXTERNALLEADING) ? font.externalLeading : 0);
  int height = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, Width(font, line.text));

  // Only measures: the rectangle is fitted to the text and nothing is drawn. For a rectangle from
  // 0 to 100 and a widest line of 40, centring gives 30 to 70; right alignment keeps the right
  // edge, and otherwise the left edge stays.
  if (format & DT_CALCRECT) {
    if (format & DT_CENTER) {
      int mid = (rect->left + rect->right) / 2;
      rect->left = mid - widest / 2;
      rect->right = rect->left + widest;
    } else if (format & DT_RIGHT) {
      rect->left = rect->right - widest;
    } else {
      rect->right = rect->left + widest;
    }
    rect->bottom = rect->top + height;
    return height;
  }

  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      y = rect->bottom - lineHeight;
    }
  }
  // The DC's clip is in device coordinates, so the rectangle is converted before the two are
  // combined.
  RECT box = ToDevice(*dc, *rect);
  Region clip =
      (format & DT_NOCLIP)
          ? dc->Clip()
          : Region::Combine(dc->Clip(), Region::FromRect(box.left, box.top, box.right, box.bottom),
                            SetOp::And);
  for (const Line& line : lines) {
    int width = Width(font, line.text);
    int x = rect->left;
    if (format & DT_CENTER) {
      // Each line is placed by its own width. One wider than the rectangle starts left of it: 120
      // in 100 gives -10.
      x = rect->left + (rect->right - rect->left - width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - width;
    }
    RunStyle style;
    style.opaque = dc->state.bkMode == OPAQUE;
    style.clip = &clip;
    style.underlined = &line.mnemonics;
    // x and y are logical up to here, and the origin is added for RenderRun, matching the device
    // clip in the style.
    RenderRun(*dc, font, 0, x + dc->originX, y + dc->originY, line.text.data(),
              static_cast<int>(line.text.size()), style);
    y += lineHeight;
  }
  return height;
}
