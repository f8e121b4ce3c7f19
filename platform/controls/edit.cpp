// The EDIT class: single-line and multi-line text fields.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "controls/control_common.h"
#include "controls/edit_layout.h"
#include "user/host.h"
#include "winapi/kernel.h"

namespace zt::ctl {
namespace {

constexpr UINT kCaretTimer = 0x7E01;
constexpr UINT kCaretBlinkMs = 530;
constexpr size_t kLargestLimit = 0xFFFE;
constexpr int kMargin = 2;

// State of one edit field. Positions are byte offsets into text, at most text.size(). The
// selection lies between anchor and caret in either order: the caret is the end that moves, and
// equal values mean no selection.
struct Edit {
  std::string text;
  size_t anchor = 0;
  size_t caret = 0;
  size_t limit = 30000;
  bool modified = false;
  bool canUndo = false;
  // One level of undo: the text before the last change, exchanged with the current text by Undo.
  std::string undoText;
  size_t undoCaret = 0;
  HFONT font = nullptr;
  size_t firstLine = 0;  // multi-line: the top line shown
  int xOffset = 0;       // single-line: pixels scrolled off on the left
  bool focus = false;
  // Blink phase of the caret, which Paint draws itself; WM_TIMER flips it.
  bool caretOn = true;
};

bool Multi(HWND hwnd) {
  return StyleOf(hwnd) & ES_MULTILINE;
}
bool ReadOnly(HWND hwnd) {
  return StyleOf(hwnd) & ES_READONLY;
}
size_t SelStart(const Edit& e) {
  return std::min(e.anchor, e.caret);
}
size_t SelEnd(const Edit& e) {
  return std::max(e.anchor, e.caret);
}

// A device context with the field's font, for measuring and drawing.
class FieldDC {
 public:
  // Uses the DC it is given and then leaves its release to the caller; without one it gets its own
  // and releases it in the destructor, after the old font is back.
  FieldDC(HWND hwnd, const Edit& e, HDC dc = nullptr) : hwnd_(hwnd), own_(!dc) {
    dc_ = dc ? dc : GetDC(hwnd);
    old_ = SelectControlFont(dc_, e.font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    lineHeight_ = tm.tmHeight > 0 ? tm.tmHeight : 16;
  }
  ~FieldDC() {
    SelectObject(dc_, old_);
    if (own_) ReleaseDC(hwnd_, dc_);
  }
  FieldDC(const FieldDC&) = delete;
  FieldDC& operator=(const FieldDC&) = delete;
  HDC dc() const { return dc_; }
  int lineHeight() const { return lineHeight_; }
  MeasureFn measure() const {
    HDC dc = dc_;
    // The function keeps a copy of the DC handle, so it may be used only while this FieldDC lives.
    return [dc](const char* s, int n) {
      SIZE size{};
      if (n > 0) GetTextExtentPoint(dc, s, n, &size);
      return size.cx;
    };
  }

 private:
  HWND hwnd_;
  bool own_;
  HDC dc_;
  HFONT old_;
  int lineHeight_ = 16;
};

RECT FormatRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  int inset = InnerBorderWidth(hwnd);
  // A client of 100 by 20 without an inner border gives 2 to 98 across and 0 to 20 down, or 1 to
  // 20 when multi-line. The checks below turn a rectangle inverted by a tiny window into an empty
  // one.
  InflateRect(&r, -(inset + kMargin), -inset);
  if (Multi(hwnd)) r.top += 1;
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

std::vector<EditLine> Layout(HWND hwnd, const Edit& e, const FieldDC& f) {
  RECT fr = FormatRect(hwnd);
  // Lines wrap only when the field cannot scroll sideways. A single-line field is one line holding
  // the whole text.
  bool wrap = Multi(hwnd) && !(StyleOf(hwnd) & (ES_AUTOHSCROLL | WS_HSCROLL));
  if (!Multi(hwnd)) return {EditLine{0, e.text.size(), e.text.size()}};
  return LayoutEditText(e.text, fr.right - fr.left, wrap, f.measure());
}

size_t VisibleLines(HWND hwnd, const FieldDC& f) {
  RECT fr = FormatRect(hwnd);
  int n = (fr.bottom - fr.top) / f.lineHeight();
  return static_cast<size_t>(n > 0 ? n : 1);
}

int LineIndent(HWND hwnd, const Edit& e, const EditLine& line, const FieldDC& f) {
  RECT fr = FormatRect(hwnd);
  int width = f.measure()(e.text.data() + line.start, static_cast<int>(line.end - line.start));
  // Free space beside the text: 96 pixels with a 40-pixel line leave 56, so a centred line is
  // indented 28 and a right-aligned one 56. A line that fills the width starts at the left
  // whatever its style.
  int room = (fr.right - fr.left) - width;
  DWORD align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
  if (room <= 0 || align == ES_LEFT) return 0;
  return align == ES_CENTER ? room / 2 : room;
}

// Keeps the caret in view (auto-scrolling where the style allows).
void ScrollToCaret(HWND hwnd, Edit& e) {
  FieldDC f(hwnd, e);
  std::vector<EditLine> lines = Layout(hwnd, e, f);
  if (Multi(hwnd)) {
    size_t line = LineOfIndex(lines, e.caret);
    size_t visible = VisibleLines(hwnd, f);
    if (line < e.firstLine) e.firstLine = line;
    if (line >= e.firstLine + visible) e.firstLine = line + 1 - visible;
    if (e.firstLine + visible > lines.size())
      e.firstLine = lines.size() > visible ? lines.size() - visible : 0;
    return;
  }
  RECT fr = FormatRect(hwnd);
  int width = fr.right - fr.left;
  int x = f.measure()(e.text.data(), static_cast<int>(e.caret));
  // Jumps a quarter width further than needed, so that typing does not scroll at every character.
  // With a width of 100, text 200 wide and the caret at 120, the offset goes from 0 to 46.
  if (x - e.xOffset > width - 1) e.xOffset = x - width + 1 + width / 4;
  if (x < e.xOffset) e.xOffset = std::max(0, x - width / 4);
  int total = f.measure()(e.text.data(), static_cast<int>(e.text.size()));
  // Takes back offset that would leave room free at the right: were that text only 120 wide, 46
  // would become 21, putting the caret in the last column.
  if (total - e.xOffset < width - 1) e.xOffset = std::max(0, total - width + 1);
}

// Tells whether the present text is allowed: a field that may not scroll takes no more than it can
// show. ReplaceSelection calls it with the change already made and rolls back on false.
bool Fits(HWND hwnd, const Edit& e) {
  DWORD style = StyleOf(hwnd);
  FieldDC f(hwnd, e);
  RECT fr = FormatRect(hwnd);
  if (!Multi(hwnd)) {
    if (style & ES_AUTOHSCROLL) return true;
    return f.measure()(e.text.data(), static_cast<int>(e.text.size())) <= fr.right - fr.left;
  }
  if (style & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
  return Layout(hwnd, e, f).size() <= VisibleLines(hwnd, f);
}

void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
}

void MirrorText(HWND hwnd, const Edit& e) {
  // Gives the window manager its copy of the text. Calling DefWindowProc directly passes by
  // Handle, where WM_SETTEXT would run SetText again.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
}

std::string CaseFolded(HWND hwnd, std::string s) {
  DWORD style = StyleOf(hwnd);
  if (style & ES_UPPERCASE) AnsiUpper(s.data());
  if (style & ES_LOWERCASE) AnsiLower(s.data());
  return s;
}

// Replaces the selection; false (and EN_MAXTEXT) when nothing fitted.
bool ReplaceSelection(HWND hwnd, Edit& e, std::string insert, bool keepUndo) {
  if (!Multi(hwnd)) {
    size_t nl = insert.find_first_of("\r\n");
    if (nl != std::string::npos) insert.resize(nl);
  }
  insert = CaseFolded(hwnd, insert);
  size_t start = SelStart(e), end = SelEnd(e);
  // Bytes the limit still allows once the selection is gone: limit 10, text 8 and 3 selected give
  // 5. The comparison comes first because the sizes are unsigned, and SetText can leave a text
  // longer than the limit.
  size_t room =
      e.limit > e.text.size() - (end - start) ? e.limit - (e.text.size() - (end - start)) : 0;
  bool truncated = insert.size() > room;
  if (truncated) {
    insert.resize(room);
    // A cut through the middle of a "\r\n" pair would leave a lone '\r', so it goes too.
    if (insert.size() && insert.back() == '\r') insert.pop_back();
  }
  if (insert.empty() && start == end) {
    if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  // Kept whole, since the fit can be judged only on the changed text; it serves for the rollback
  // and for undo.
  Edit before = e;
  e.text.replace(start, end - start, insert);
  e.anchor = e.caret = start + insert.size();
  if (!Fits(hwnd, e)) {
    std::string saved = std::move(before.text);
    e.text = saved;
    e.anchor = before.anchor;
    e.caret = before.caret;
    NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  if (keepUndo) {
    e.undoText = before.text;
    e.undoCaret = before.caret;
    e.canUndo = true;
  }
  e.modified = true;
  MirrorText(hwnd, e);
  ScrollToCaret(hwnd, e);
  NotifyParent(hwnd, EN_UPDATE);
  Repaint(hwnd);
  NotifyParent(hwnd, EN_CHANGE);
  if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
  return true;
}

void SetText(HWND hwnd, Edit& e, LPCSTR text, bool notify) {
  // Text set by the program is not held to the limit or to Fits. It puts the caret at the start
  // and throws the undo text away.
  e.text = CaseFolded(hwnd, text ? text : "");
  if (!Multi(hwnd)) {
    size_t nl = e.text.find_first_of("\r\n");
    if (nl != std::string::npos) e.text.resize(nl);
  }
  e.anchor = e.caret = 0;
  e.firstLine = 0;
  e.xOffset = 0;
  e.modified = false;
  e.canUndo = false;
  MirrorText(hwnd, e);
  if (notify) NotifyParent(hwnd, EN_UPDATE);
  Repaint(hwnd);
  if (notify) NotifyParent(hwnd, EN_CHANGE);
}

void Select(HWND hwnd, Edit& e, size_t anchor, size_t caret) {
  e.anchor = std::min(anchor, e.text.size());
  e.caret = std::min(caret, e.text.size());
  ScrollToCaret(hwnd, e);
  e.caretOn = true;
  Repaint(hwnd);
}

// One character back or forward; "\r\n" counts as one.
size_t Step(const Edit& e, size_t at, bool forward) {
  if (forward) {
    if (at >= e.text.size()) return at;
    // Keeps the caret out of the middle of a line break: in "ab\r\ncd" a step forward from 2 gives
    // 4, and a step back from 4 gives 2.
    if (e.text.compare(at, 2, "\r\n") == 0) return at + 2;
    return at + 1;
  }
  if (at == 0) return 0;
  if (at >= 2 && e.text.compare(at - 2, 2, "\r\n") == 0) return at - 2;
  return at - 1;
}

// Puts the selection on the clipboard as CF_TEXT.
void Copy(const Edit& e, HWND hwnd) {
  // The text of a password field is not put on the clipboard, and an empty selection leaves the
  // clipboard's contents alone.
  if ((StyleOf(hwnd) & ES_PASSWORD) || SelEnd(e) == SelStart(e)) return;
  HGLOBAL block = zt::user::TextBlock(e.text.substr(SelStart(e), SelEnd(e) - SelStart(e)));
  if (!block) return;
  if (!OpenClipboard(hwnd)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  // On success the clipboard owns the block; only a refused block is still ours to free.
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
}

// The clipboard's CF_TEXT, or nothing when it holds none.
std::optional<std::string> ClipboardText(HWND hwnd) {
  if (!OpenClipboard(hwnd)) return std::nullopt;
  std::optional<std::string> text;
  HANDLE block = GetClipboardData(CF_TEXT);
  if (const auto* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    // Copied out before the clipboard closes, as the block belongs to it. The block's size bounds
    // the search, since it may lack a terminator or be longer than the text.
    text = std::string(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

void Cut(HWND hwnd, Edit& e) {
  if (ReadOnly(hwnd) || SelEnd(e) == SelStart(e)) return;
  Copy(e, hwnd);
  ReplaceSelection(hwnd, e, "", true);
}

void Paste(HWND hwnd, Edit& e) {
  if (ReadOnly(hwnd)) return;
  if (std::optional<std::string> text = ClipboardText(hwnd))
    ReplaceSelection(hwnd, e, std::move(*text), true);
}

void Undo(HWND hwnd, Edit& e) {
  if (!e.canUndo || ReadOnly(hwnd)) return;
  std::string current = e.text;
  size_t caret = e.caret;
  // Exchanges the two texts and leaves canUndo set, so a second undo brings the change back.
  e.text = e.undoText;
  e.anchor = e.caret = std::min(e.undoCaret, e.text.size());
  e.undoText = current;
  e.undoCaret = caret;
  e.modified = true;
  MirrorText(hwnd, e);
  ScrollToCaret(hwnd, e);
  Repaint(hwnd);
  NotifyParent(hwnd, EN_CHANGE);
}

void Erase(HWND hwnd, Edit& e, bool forward) {
  if (ReadOnly(hwnd)) return;
  if (SelStart(e) == SelEnd(e)) {
    size_t other = Step(e, e.caret, forward);
    if (other == e.caret) return;
    // Turns the single step into a selection, so that ReplaceSelection does the removal and a
    // "\r\n" goes as one. Only the anchor moves, and undo therefore remembers the true caret.
    e.anchor = other;
  }
  ReplaceSelection(hwnd, e, "", true);
}

// The caret moved by a key: Shift extends the selection.
void MoveCaret(HWND hwnd, Edit& e, size_t to) {
  bool extend = GetKeyState(VK_SHIFT) < 0;
  Select(hwnd, e, extend ? e.anchor : to, to);
}

void VerticalMove(HWND hwnd, Edit& e, int delta) {
  FieldDC f(hwnd, e);
  std::vector<EditLine> lines = Layout(hwnd, e, f);
  size_t line = LineOfIndex(lines, e.caret);
  long target = static_cast<long>(line) + delta;
  if (target < 0 || target >= static_cast<long>(lines.size())) return;
  const EditLine& from = lines[line];
  // Up and Down keep the horizontal position in pixels, not the character count, because
  // characters can differ in width. Past the first or last line nothing moves.
  int x = f.measure()(e.text.data() + from.start, static_cast<int>(e.caret - from.start));
  const EditLine& to = lines[static_cast<size_t>(target)];
  MoveCaret(hwnd, e, IndexAtX(e.text, to, x, f.measure()));
}

void KeyDown(HWND hwnd, Edit& e, WPARAM key) {
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  FieldDC f(hwnd, e);
  std::vector<EditLine> lines = Layout(hwnd, e, f);
  const EditLine& line = lines[LineOfIndex(lines, e.caret)];
  switch (key) {
    case VK_LEFT: MoveCaret(hwnd, e, Step(e, e.caret, false)); break;
    case VK_RIGHT: MoveCaret(hwnd, e, Step(e, e.caret, true)); break;
    case VK_UP: VerticalMove(hwnd, e, -1); break;
    case VK_DOWN: VerticalMove(hwnd, e, 1); break;
    case VK_HOME: MoveCaret(hwnd, e, ctrl ? 0 : line.start); break;
    case VK_END: MoveCaret(hwnd, e, ctrl ? e.text.size() : line.end); break;
    case VK_DELETE:
      if (shift) Cut(hwnd, e);
      else Erase(hwnd, e, true);
      break;
    case VK_INSERT:
      if (ctrl) Copy(e, hwnd);
      if (shift) Paste(hwnd, e);
      break;
    default: break;
  }
}

void Char(HWND hwnd, Edit& e, unsigned ch) {
  // Ctrl with a letter arrives as the letter's place in the alphabet, so V is 22. These come
  // before the read-only test, as selecting and copying stay allowed; the changing ones test for
  // themselves.
  switch (ch) {
    case 1:  // Ctrl+A
      Select(hwnd, e, 0, e.text.size());
      return;
    case 3:  // Ctrl+C
      Copy(e, hwnd);
      return;
    case 22:  // Ctrl+V
      Paste(hwnd, e);
      return;
    case 24:  // Ctrl+X
      Cut(hwnd, e);
      return;
    case 26:  // Ctrl+Z
      Undo(hwnd, e);
      return;
    case 8: Erase(hwnd, e, false); return;
    default: break;
  }
  if (ReadOnly(hwnd)) return;
  if (ch == '\r') {
    if (Multi(hwnd)) ReplaceSelection(hwnd, e, "\r\n", true);
    return;
  }
  if (ch == '\t' && !Multi(hwnd)) return;
  if (ch < 0x20 && ch != '\t') return;
  ReplaceSelection(hwnd, e, std::string(1, static_cast<char>(ch)), true);
}

size_t IndexAtPoint(HWND hwnd, const Edit& e, POINT pt) {
  FieldDC f(hwnd, e);
  std::vector<EditLine> lines = Layout(hwnd, e, f);
  RECT fr = FormatRect(hwnd);
  size_t line = 0;
  if (Multi(hwnd)) {
    // A point above the text gives row -1, so dragging there selects one line further up and
    // ScrollToCaret brings it into view: with firstLine 5 the line is 4.
    long row = pt.y < fr.top ? -1 : (pt.y - fr.top) / f.lineHeight();
    long index = static_cast<long>(e.firstLine) + row;
    index = std::clamp(index, 0L, static_cast<long>(lines.size()) - 1);
    line = static_cast<size_t>(index);
  }
  const EditLine& l = lines[line];
  // From client to text coordinates: a click at x 30 with a left edge of 2 and 46 pixels scrolled
  // off is at 74 in the text.
  int x = pt.x - fr.left + (Multi(hwnd) ? 0 : e.xOffset) - LineIndent(hwnd, e, l, f);
  return IndexAtX(e.text, l, x, f.measure());
}

void SelectWord(HWND hwnd, Edit& e, size_t at) {
  // Only spaces and line breaks end a word, so punctuation and tabs count as part of it. Between
  // two spaces the selection comes out empty.
  auto isWord = [&](size_t i) {
    return i < e.text.size() && e.text[i] != ' ' && e.text[i] != '\r' && e.text[i] != '\n';
  };
  size_t start = at, end = at;
  while (start > 0 && isWord(start - 1)) --start;
  while (isWord(end)) ++end;
  Select(hwnd, e, start, end);
}

void DrawLineText(HWND hwnd, const Edit& e, const FieldDC& f, const EditLine& line, int x, int y,
                  bool showSelection) {
  HDC dc = f.dc();
  // The line is drawn in three pieces: before, inside and after the selection. For a line from 10
  // to 20 and a selection from 15 to 30 they are 10 to 15, 15 to 20 and nothing. With the
  // selection hidden both bounds are the line's end, and the first piece is the whole line.
  size_t s0 = showSelection ? std::clamp(SelStart(e), line.start, line.end) : line.end;
  size_t s1 = showSelection ? std::clamp(SelEnd(e), line.start, line.end) : line.end;
  auto draw = [&](size_t from, size_t to, bool selected) {
    if (to <= from) return;
    std::string piece = e.text.substr(from, to - from);
    if (StyleOf(hwnd) & ES_PASSWORD) piece.assign(piece.size(), '*');
    int px = x + f.measure()(e.text.data() + line.start, static_cast<int>(from - line.start));
    if (selected) {
      COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      int oldMode = SetBkMode(dc, OPAQUE);
      TextOut(dc, px, y, piece.c_str(), static_cast<int>(piece.size()));
      SetBkMode(dc, oldMode);
      SetBkColor(dc, oldBack);
      SetTextColor(dc, oldText);
    } else {
      TextOut(dc, px, y, piece.c_str(), static_cast<int>(piece.size()));
    }
  };
  draw(line.start, s0, false);
  draw(s0, s1, true);
  draw(s1, line.end, false);
}

void Paint(HWND hwnd, Edit& e, HDC paintDC) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH back = ControlColours(hwnd, paintDC, CTLCOLOR_EDIT);
  FillRect(paintDC, &client, back);
  DrawInnerBorder(hwnd, paintDC, client);
  FieldDC f(hwnd, e, paintDC);
  if (!IsWindowEnabled(hwnd)) SetTextColor(paintDC, DisabledTextColour());
  SetBkMode(paintDC, TRANSPARENT);
  RECT fr = FormatRect(hwnd);
  HRGN clip = CreateRectRgn(fr.left, fr.top - (Multi(hwnd) ? 1 : 0), fr.right, fr.bottom);
  SelectClipRgn(paintDC, clip);
  DeleteObject(clip);
  std::vector<EditLine> lines = Layout(hwnd, e, f);
  bool showSelection = e.focus || (StyleOf(hwnd) & ES_NOHIDESEL);
  int y = Multi(hwnd) ? fr.top : fr.top + ((fr.bottom - fr.top) - f.lineHeight()) / 2;
  size_t caretLine = LineOfIndex(lines, e.caret);
  for (size_t i = Multi(hwnd) ? e.firstLine : 0; i < lines.size() && y < fr.bottom; ++i) {
    int x = fr.left + LineIndent(hwnd, e, lines[i], f) - (Multi(hwnd) ? 0 : e.xOffset);
    DrawLineText(hwnd, e, f, lines[i], x, y, showSelection);
    if (e.focus && e.caretOn && i == caretLine) {
      int cx = x + f.measure()(e.text.data() + lines[i].start,
                               static_cast<int>(e.caret - lines[i].start));
      RECT caret{cx, y, cx + 1, y + f.lineHeight()};
      // Inverting makes the caret stand out from what lies under it. It relies on Paint having
      // just filled the field, as a second inversion would wipe it out.
      InvertRect(paintDC, &caret);
    }
    y += f.lineHeight();
  }
  SelectClipRgn(paintDC, nullptr);
}

LRESULT DlgCode(HWND hwnd, LPARAM lParam) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  auto* msg = reinterpret_cast<const MSG*>(lParam);
  // In a dialog Enter goes to the default button unless a multi-line field has ES_WANTRETURN;
  // lParam may be null when no key is in question.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && Multi(hwnd) &&
      (StyleOf(hwnd) & ES_WANTRETURN))
    code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT LineMessage(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  FieldDC f(hwnd, e);
  std::vector<EditLine> lines = Layout(hwnd, e, f);
  switch (message) {
    case EM_GETLINECOUNT: return static_cast<LRESULT>(lines.size());
    case EM_LINEINDEX: {
      long line = static_cast<long>(static_cast<int>(wParam));
      // A line of -1 asks for the one with the caret; the int cast recovers the sign from wParam.
      if (line < 0) line = static_cast<long>(LineOfIndex(lines, e.caret));
      return line < static_cast<long>(lines.size())
                 ? static_cast<LRESULT>(lines[static_cast<size_t>(line)].start)
                 : -1;
    }
    case EM_LINEFROMCHAR: {
      long at = static_cast<long>(static_cast<int>(wParam));
      return static_cast<LRESULT>(LineOfIndex(lines, at < 0 ? e.caret : static_cast<size_t>(at)));
    }
    case EM_LINELENGTH: {
      long at = static_cast<long>(static_cast<int>(wParam));
      const EditLine& l = lines[LineOfIndex(lines, at < 0 ? e.caret : static_cast<size_t>(at))];
      return static_cast<LRESULT>(l.end - l.start);
    }
    case EM_GETLINE: {
      size_t line = static_cast<size_t>(wParam);
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || line >= lines.size()) return 0;
      WORD size = 0;
      // The caller puts the buffer's size into its first word. The text overwrites it and gets no
      // terminator, so the caller must go by the count returned.
      std::memcpy(&size, buffer, sizeof size);
      size_t n = std::min<size_t>(size, lines[line].end - lines[line].start);
      std::memcpy(buffer, e.text.data() + lines[line].start, n);
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(Multi(hwnd) ? e.firstLine : 0);
    case EM_LINESCROLL: {
      long first = static_cast<long>(e.firstLine) + static_cast<int16_t>(LOWORD(lParam));
      // Highest first line that still fills the view: 10 lines with 4 visible give 6. The caret
      // stays where it is, even out of view.
      long most = static_cast<long>(lines.size()) - static_cast<long>(VisibleLines(hwnd, f));
      e.firstLine = static_cast<size_t>(std::clamp(first, 0L, std::max(0L, most)));
      Repaint(hwnd);
      return TRUE;
    }
    default: return 0;
  }
}

LRESULT Handle(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      SetText(hwnd, e, cs ? cs->lpszName : "", false);
      return 0;
    }
    case WM_GETDLGCODE: return DlgCode(hwnd, lParam);
    case WM_NCPAINT:
      if (PaintSunkenFrame(hwnd)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: return PaintClient(hwnd, [&](HDC dc) { Paint(hwnd, e, dc); });
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      e.font = reinterpret_cast<HFONT>(wParam);
      ScrollToCaret(hwnd, e);
      if (LOWORD(lParam)) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e.font);
    case WM_SETTEXT: SetText(hwnd, e, reinterpret_cast<LPCSTR>(lParam), true); return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // One byte is left for the terminator: "hello" into a buffer of 4 gives "hel" and returns 3.
      size_t n = std::min<size_t>(wParam - 1, e.text.size());
      std::memcpy(buffer, e.text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e.text.size());
    case WM_SIZE: ScrollToCaret(hwnd, e); return 0;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETFOCUS:
      e.focus = true;
      e.caretOn = true;
      SetTimer(hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
      Repaint(hwnd);
      ControlGotFocus(hwnd);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e.focus = false;
      KillTimer(hwnd, kCaretTimer);
      Repaint(hwnd);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_TIMER:
      if (wParam == kCaretTimer) {
        e.caretOn = !e.caretOn;
        Repaint(hwnd);
      }
      return 0;
    case WM_KEYDOWN: KeyDown(hwnd, e, wParam); return 0;
    case WM_CHAR: Char(hwnd, e, static_cast<unsigned>(wParam) & 0xFF); return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      size_t at = IndexAtPoint(hwnd, e, MAKEPOINT(lParam));
      Select(hwnd, e, (wParam & MK_SHIFT) ? e.anchor : at, at);
      // The capture keeps the drag going outside the window and, in WM_MOUSEMOVE, is the sign that
      // a drag is on.
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK: SelectWord(hwnd, e, IndexAtPoint(hwnd, e, MAKEPOINT(lParam))); return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) Select(hwnd, e, e.anchor, IndexAtPoint(hwnd, e, MAKEPOINT(lParam)));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CUT: Cut(hwnd, e); return 0;
    case WM_COPY: Copy(e, hwnd); return 0;
    case WM_PASTE: Paste(hwnd, e); return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd) && SelEnd(e) > SelStart(e)) ReplaceSelection(hwnd, e, "", true);
      return 0;
    case WM_UNDO:
    case EM_UNDO: Undo(hwnd, e); return e.canUndo;
    case EM_CANUNDO: return e.canUndo;
    case EM_GETSEL: return MAKELRESULT(SelStart(e), SelEnd(e));
    case EM_SETSEL: {
      int start = static_cast<int16_t>(LOWORD(lParam));
      int end = static_cast<int16_t>(HIWORD(lParam));
      // Start in the low word, end in the high word, both signed. A negative start drops the
      // selection at the caret; a negative end means the end of the text.
      if (start < 0) {
        Select(hwnd, e, e.caret, e.caret);
        return 0;
      }
      size_t to = end < 0 ? e.text.size() : static_cast<size_t>(end);
      Select(hwnd, e, static_cast<size_t>(start), to);
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(
          hwnd, e, reinterpret_cast<LPCSTR>(lParam) ? reinterpret_cast<LPCSTR>(lParam) : "", true);
      return 0;
    case EM_LIMITTEXT:
      // A value of 0 asks for the largest limit, and larger requests are cut to it. Text already
      // there is kept even if longer.
      e.limit = wParam == 0 || wParam > kLargestLimit ? kLargestLimit : static_cast<size_t>(wParam);
      return 0;
    case EM_GETMODIFY: return e.modified;
    case EM_SETMODIFY: e.modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
      Repaint(hwnd);
      return TRUE;
    }
    case EM_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = FormatRect(hwnd);
      return 0;
    }
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_LINESCROLL: return LineMessage(hwnd, e, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stopped before RunControl deletes the state, as the field may be destroyed while it has the
  // focus and the timer running.
  if (message == WM_NCDESTROY) KillTimer(hwnd, kCaretTimer);
  return RunControl<Edit>(hwnd, message, wParam, lParam, Handle);
}

}  // namespace zt::ctl
