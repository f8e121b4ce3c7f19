#include "program_dialog_fixture.h"

#include <deque>
#include <utility>

#include "data/reminders.h"
#include "dialogs/arrow_buttons.h"

namespace {

std::deque<std::pair<UINT, std::function<void()>>> pending;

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
}

void ProgramDialogTest::TearDown() {
  pending.clear();
  ReminderTest::TearDown();
  ResetArrowButtons();
}

void ProgramDialogTest::Later(UINT ms, std::function<void()> action) {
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
