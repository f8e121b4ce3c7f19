// The topic view: a child window that paints the laid-out topic, scrolls
// it with the scroll bar beside it and the keys, and follows its jumps by
// click, Tab and Enter.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine_state.h"

namespace {

constexpr COLORREF kJumpColour = RGB(0, 128, 0);
constexpr COLORREF kTextColour = RGB(0, 0, 0);
// One arrow step in pixels, also the strip kept in sight between two pages and the margin around a
// jump that is scrolled into view.
constexpr int kLineStep = 16;

int ViewHeight() {
  RECT client{};
  GetClientRect(engine.text, &client);
  return client.bottom - client.top;
}

// The scroll position at which the topic's end meets the view's lower edge. A topic 900 high in a
// view of 400 gives 500; one of 300 fits and gives 0.
int LargestScroll() {
  return std::max(0, engine.layout.height - ViewHeight());
}

void UpdateScrollBar() {
  if (!engine.scrollBar) return;
  // The range is kept at least 0 to 1 when the topic fits, and the bar is disabled below instead.
  // This call does not redraw; the next one does, so the bar is drawn once with both values.
  SetScrollRange(engine.scrollBar, SB_CTL, 0, std::max(1, LargestScroll()), FALSE);
  SetScrollPos(engine.scrollBar, SB_CTL, engine.scrollY, TRUE);
  EnableWindow(engine.scrollBar, LargestScroll() > 0);
}

// A jump's underline, in its colour, a pixel below the letters' base line.
void Underline(HDC dc, const Piece& piece, int y, int length) {
  TEXTMETRIC metrics{};
  // Height and width are measured in the font selected in dc, so Paint must select the piece's
  // font before it calls this.
  GetTextMetrics(dc, &metrics);
  SIZE size{};
  GetTextExtentPoint(dc, piece.text.c_str(), length, &size);
  HBRUSH brush = CreateSolidBrush(kJumpColour);
  // One pixel high, since FillRect leaves out the bottom edge: with y 40 and an ascent of 12 it
  // fills row 53 only.
  RECT bar{piece.x, y + metrics.tmAscent + 1, piece.x + size.cx, y + metrics.tmAscent + 2};
  FillRect(dc, &bar, brush);
  DeleteObject(brush);
}

void PaintPicture(HDC dc, HDC pictures, const Piece& piece) {
  // Guards the index into engine.pictures, a list kept apart from the layout that the piece comes
  // from.
  if (piece.picture < 0 || static_cast<size_t>(piece.picture) >= engine.pictures.size()) return;
  HBITMAP bitmap = engine.pictures[static_cast<size_t>(piece.picture)];
  if (!bitmap) return;  // not made (out of memory): the place stays empty
  HGDIOBJ before = SelectObject(pictures, bitmap);
  BitBlt(dc, piece.x, piece.y - engine.scrollY, piece.width, piece.height, pictures, 0, 0, SRCCOPY);
  // The bitmap is taken out again, because one that is still selected in a DC cannot be deleted.
  SelectObject(pictures, before);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  HDC pictures = CreateCompatibleDC(dc);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ previous = SelectObject(dc, HelpFont(kFontBody));
  // The pieces have topic coordinates and the paint rectangle has view coordinates, so the scroll
  // position is added. Scrolled by 100, the rows 0 to 50 become 100 to 150, and a piece from 60 to
  // 76 is skipped.
  const int top = paint.rcPaint.top + engine.scrollY;
  const int bottom = paint.rcPaint.bottom + engine.scrollY;
  const std::vector<Piece>& pieces = engine.layout.pieces;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (piece.y + piece.height < top || piece.y > bottom) continue;
    if (piece.picture >= 0) {
      PaintPicture(dc, pictures, piece);
      continue;
    }
    SelectObject(dc, HelpFont(piece.font));
    SetTextColor(dc, piece.jump >= 0 ? kJumpColour : kTextColour);
    const int y = piece.y - engine.scrollY;
    // A jump's underline runs under the blanks between its words and
    // stops at its last letter on each line.
    size_t length = piece.text.size();
    // The next piece continues the underline only if it belongs to the same jump and has the same
    // y, which means the same line. At the end of a line "topic " is drawn and underlined with
    // length 5.
    const bool goesOn =
        i + 1 < pieces.size() && pieces[i + 1].jump == piece.jump && pieces[i + 1].y == piece.y;
    if (piece.jump >= 0 && !goesOn)
      while (length > 0 && piece.text[length - 1] == ' ') --length;
    TextOut(dc, piece.x, y, piece.text.c_str(), static_cast<int>(length));
    if (piece.jump >= 0) Underline(dc, piece, y, static_cast<int>(length));
    // A jump broken over several pieces gets a box around each. Without the focus there is no box,
    // which is why TextProc repaints when the focus comes or goes.
    if (piece.jump >= 0 && piece.jump == engine.focusedJump && GetFocus() == hwnd) {
      RECT box{piece.x - 1, y, piece.x + piece.width + 1, y + piece.height};
      DrawFocusRect(dc, &box);
    }
  }
  // The first font goes back in so that none of the help fonts is still selected when the DC is
  // given up.
  SelectObject(dc, previous);
  DeleteDC(pictures);
  EndPaint(hwnd, &paint);
}

// Several pieces can share one jump number; the first in layout order stands for the jump.
const Piece* FirstPieceOfJump(int jump) {
  for (const Piece& piece : engine.layout.pieces)
    if (piece.jump == jump) return &piece;
  return nullptr;
}

// Moves the Tab choice on to the next (or previous) jump and scrolls it
// into view.
void ChooseNextJump(bool backwards) {
  const int count = engine.layout.jumpCount;
  if (count == 0) return;
  // With no choice yet the walk starts at the first jump, or at the last when going backwards.
  // Otherwise it wraps: with 3 jumps, forwards from 2 gives 0, and backwards from 0 gives (0 + 2)
  // % 3 = 2. Adding count - 1 avoids the remainder of a negative number.
  int next = engine.focusedJump;
  if (next < 0) next = backwards ? count - 1 : 0;
  else next = (next + (backwards ? count - 1 : 1)) % count;
  engine.focusedJump = next;
  if (const Piece* piece = FirstPieceOfJump(next)) {
    // Scrolls only when the piece is cut off, and leaves one line step beyond it. A piece at 500,
    // 16 high, in a view of 400 scrolls to 132, so its end stands at 384.
    if (piece->y < engine.scrollY) ScrollTo(piece->y - kLineStep);
    else if (piece->y + piece->height > engine.scrollY + ViewHeight())
      ScrollTo(piece->y + piece->height - ViewHeight() + kLineStep);
  }
  // Needed even when ScrollTo did nothing, because the focus box has moved.
  InvalidateRect(engine.text, nullptr, TRUE);
}

void FollowFocusedJump() {
  if (const Piece* piece = FirstPieceOfJump(engine.focusedJump)) FollowJump(piece->jumpContext);
}

void OnClick(int x, int y) {
  SetFocus(engine.text);
  for (const Piece& piece : engine.layout.pieces) {
    if (piece.jump < 0) continue;
    const int top = piece.y - engine.scrollY;
    // The right and lower edges do not belong to the piece, so pieces that touch never both match.
    if (x >= piece.x && x < piece.x + piece.width && y >= top && y < top + piece.height) {
      FollowJump(piece.jumpContext);
      // The walk must end here: following a jump can lay out another topic and replace the pieces
      // under the loop.
      return;
    }
  }
}

bool ControlDown() {
  // GetKeyState sets the top bit for a key that is down, which makes the result negative.
  return GetKeyState(VK_CONTROL) < 0;
}

void OnKey(WPARAM key) {
  // A page is one line step less than the view, so a strip stays in sight: 384 for a view of 400.
  // A very low view still moves by one step. The targets below need no limits, as ScrollTo clamps
  // them.
  const int page = std::max(kLineStep, ViewHeight() - kLineStep);
  switch (key) {
    case VK_TAB: ChooseNextJump(GetKeyState(VK_SHIFT) < 0); break;
    case VK_RETURN: FollowFocusedJump(); break;
    case VK_PRIOR: ScrollTo(engine.scrollY - page); break;
    case VK_NEXT: ScrollTo(engine.scrollY + page); break;
    case VK_UP: ScrollTo(engine.scrollY - kLineStep); break;
    case VK_DOWN: ScrollTo(engine.scrollY + kLineStep); break;
    case VK_HOME:
      if (ControlDown()) ScrollTo(0);
      break;
    case VK_END:
      if (ControlDown()) ScrollTo(LargestScroll());
      break;
    case VK_BACK: GoBack(); break;
    case 'C':
    case VK_INSERT:
      if (ControlDown()) CopyTopicText();
      break;
    default: break;
  }
}

LRESULT CALLBACK TextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    // A new width changes where the lines break, so the topic is laid out again and not just
    // repainted.
    case WM_SIZE: RelayoutTopic(); return 0;
    case WM_LBUTTONDOWN: OnClick(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_KEYDOWN: OnKey(wParam); return 0;
    // Tab and Enter move among and follow the jumps, not the buttons.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterHelpClass(HINSTANCE instance, WNDPROC proc, LPCSTR name, HBRUSH background,
                       UINT style) {
  WNDCLASS cls{};
  cls.style = style;
  cls.lpfnWndProc = proc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.hbrBackground = background;
  cls.lpszClassName = name;
  RegisterClass(&cls);
}

void RegisterTextClass(HINSTANCE instance) {
  RegisterHelpClass(instance, TextProc, kTextClass,
                    static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), CS_HREDRAW | CS_VREDRAW);
}

void RelayoutTopic() {
  // WM_SIZE can arrive while CreateWindow is still running, before the view's handle is stored.
  if (!engine.text) return;
  // Without a valid topic the layout is emptied, so no old pieces can be painted or clicked.
  if (engine.topic < 0 || engine.topic >= static_cast<int>(engine.file.topics.size())) {
    engine.layout = Layout();
  } else {
    RECT client{};
    GetClientRect(engine.text, &client);
    HDC dc = GetDC(engine.text);
    engine.layout = LayOutTopic(dc, engine.file.topics[static_cast<size_t>(engine.topic)],
                                engine.file.pictures, engine.notice, client.right - client.left);
    ReleaseDC(engine.text, dc);
  }
  // Must follow the new layout, whose height sets the limit. A wider view can make the topic
  // shorter and leave the old position beyond its end.
  engine.scrollY = std::clamp(engine.scrollY, 0, LargestScroll());
  UpdateScrollBar();
  InvalidateRect(engine.text, nullptr, TRUE);
}

// Takes any position and brings it into range. If nothing changes it returns without a repaint, so
// a key held at the end of a topic does not flicker.
void ScrollTo(int y) {
  const int clamped = std::clamp(y, 0, LargestScroll());
  if (clamped == engine.scrollY) return;
  engine.scrollY = clamped;
  UpdateScrollBar();
  InvalidateRect(engine.text, nullptr, TRUE);
}

void OnScrollBar(WPARAM code, int thumb) {
  const int page = std::max(kLineStep, ViewHeight() - kLineStep);
  switch (code) {
    case SB_LINEUP: ScrollTo(engine.scrollY - kLineStep); break;
    case SB_LINEDOWN: ScrollTo(engine.scrollY + kLineStep); break;
    case SB_PAGEUP: ScrollTo(engine.scrollY - page); break;
    case SB_PAGEDOWN: ScrollTo(engine.scrollY + page); break;
    // Tracking is handled too, so the text follows the thumb while it is dragged.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(thumb); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(LargestScroll()); break;
    default: break;
  }
}

void CopyTopicText() {
  if (engine.topic < 0) return;
  const std::string text = help::PlainText(engine.file.topics[static_cast<size_t>(engine.topic)]);
  // CF_TEXT needs the closing null, hence the extra byte, and the clipboard needs a movable block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
  if (!block) return;
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(engine.window)) {
    // The block is still ours here. Once SetClipboardData has taken it, it belongs to the
    // clipboard and must not be freed.
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}
