/*
 * Lets a test act on dialogs that block in their own modal loops: an action handed to Later is
 * kept with the id of a thread timer, and whichever message loop dispatches that timer runs it
 * once. Other helpers find dialogs by caption, turn window positions into screen points for
 * clicks, and compare composed screen pixels with colours or bitmaps. Help requests can be
 * recorded instead of run, in static members that SetUp clears. A dialog's actions have to be
 * scheduled before the call that opens it, since a modal call returns only when the dialog ends.
 */
#include "program_dialog_fixture.h"

#include <deque>
#include <utility>

#include "data/reminders.h"
#include "dialogs/arrow_buttons.h"
#include "dialogs/help.h"
#include "ruler/entry/wiring.h"

std::vector<WinHelpCall> ProgramDialogTest::winHelpCalls;
BOOL ProgramDialogTest::winHelpAnswer = TRUE;

namespace {

BOOL RecordWinHelp(HWND owner, LPCSTR file, UINT command, DWORD data) {
  ProgramDialogTest::winHelpCalls.push_back({owner, file, command, data});
  return ProgramDialogTest::winHelpAnswer;
}

std::deque<std::pair<UINT, std::function<void()>>> pending;

// Windows timers repeat, so this one is killed first. The action is moved out and erased before it
// runs, because it may call Later or enter another modal loop, and either can change the deque and
// invalidate the iterator. An id with no entry, left from before a clear, is just killed.
void CALLBACK RunPending(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->first != id) continue;
    std::function<void()> action = std::move(it->second);
    pending.erase(it);
    action();
    return;
  }
}

struct Search {
  std::string caption;
  HWND found = nullptr;
};

// TRUE goes on to the next window and FALSE stops at the first match.
BOOL CALLBACK Match(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  char cls[16];
  GetClassName(hwnd, cls, sizeof cls);
  if (lstrcmp(cls, WC_DIALOG) != 0 || !IsWindowVisible(hwnd)) return TRUE;
  if (ProgramDialogTest::Caption(hwnd) != search->caption) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

void ProgramDialogTest::SetUp() {
  ReminderTest::SetUp();
  ResetArrowButtons();
  pending.clear();
  helpSeams = HelpSeams{};
  winHelpCalls.clear();
  winHelpAnswer = TRUE;
}

void ProgramDialogTest::UseRealHelp() {
  WireHelp();
  helpSeams.winHelp = RecordWinHelp;  // the engine's part recorded, not run
}

void ProgramDialogTest::TearDown() {
  // Cleared before the base teardown, so that no action left over, which may hold references to a
  // finished test's locals, can run from there.
  pending.clear();
  ReminderTest::TearDown();
  ResetArrowButtons();
  helpSeams = HelpSeams{};
}

void ProgramDialogTest::Later(UINT ms, std::function<void()> action) {
  // With no window and id 0 the system picks an unused id and returns it, which becomes the key in
  // pending.
  const UINT id = SetTimer(nullptr, 0, ms, RunPending);
  ASSERT_NE(id, 0u);
  pending.emplace_back(id, std::move(action));
}

HWND ProgramDialogTest::FindDialog(const std::string& caption) {
  Search search{caption};
  EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ProgramDialogTest::Caption(HWND window) {
  char text[256];
  GetWindowText(window, text, sizeof text);
  return text;
}

RECT ProgramDialogTest::ScreenRect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

bool ProgramDialogTest::Visible(HWND dialog, int id) {
  return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

POINT ProgramDialogTest::Centre(HWND window) const {
  const RECT r = ScreenRect(window);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void ProgramDialogTest::ClickCentre(HWND window) {
  const POINT p = Centre(window);
  Screen().Click(p.x, p.y);
}

void ProgramDialogTest::MoveRuler(int x, int y, int w, int h) {
  SetWindowPos(rulerWindow, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT ProgramDialogTest::ClientCorner(HWND dialog, int id) {
  const RECT r = ScreenRect(GetDlgItem(dialog, id));
  POINT p = {r.left, r.top};
  ScreenToClient(dialog, &p);
  return p;
}

std::vector<uint32_t> ProgramDialogTest::ScreenNow() {
  return zt::CurrentHeadless()->ComposeScreen();
}

uint32_t ProgramDialogTest::ClientPixel(const std::vector<uint32_t>& screen, HWND window, int x,
                                        int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  // The top byte is set, so a point off the screen equals no masked 0xRRGGBB colour: it counts as
  // differing from a bitmap and not as a match.
  if (p.x < 0 || p.y < 0 || p.x >= kScreenWidth || p.y >= kScreenHeight) return 0xFF000000;
  return screen[static_cast<size_t>(p.y) * kScreenWidth + static_cast<size_t>(p.x)] & 0xFFFFFF;
}

int ProgramDialogTest::DifferingFromBitmap(const std::vector<uint32_t>& screen, HWND window,
                                           POINT at, HBITMAP bitmap, int w, int h) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      differing +=
          ClientPixel(screen, window, at.x + x, at.y + y) != ScreenColour(GetPixel(memory, x, y));
  SelectObject(memory, old);
  DeleteDC(memory);
  return differing;
}

int ProgramDialogTest::CountColour(const std::vector<uint32_t>& screen, HWND window,
                                   const RECT& area, uint32_t rrggbb) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      count += ClientPixel(screen, window, x, y) == rrggbb;
  return count;
}
