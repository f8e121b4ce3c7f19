/*
 * Runs queued test steps from timers while a dialog's modal loop dispatches messages, and supplies
 * the simulated clicks, choices and text reads the steps use. Drive stores the steps and arms the
 * first timer; RunStep then takes one step per tick and arms the next, and TearDown empties the
 * queue. The queue is global because a timer callback gets no pointer to the fixture.
 */
#include "commdlg_fixture.h"

namespace zt::test {

namespace {

std::vector<Step> steps;
size_t nextStep = 0;

void CALLBACK RunStep(HWND, UINT, UINT id, DWORD) {
  // Timers repeat until killed, so this makes each one fire once.
  KillTimer(nullptr, id);
  if (nextStep >= steps.size()) return;
  Step step = steps[nextStep++];
  // The next step is armed first: this one may open a message box.
  if (nextStep < steps.size()) SetTimer(nullptr, 0, 10, RunStep);
  step(GetActiveWindow());
}

BOOL CALLBACK CollectText(HWND child, LPARAM out) {
  char text[512] = {0};
  GetWindowText(child, text, sizeof text);
  auto* all = reinterpret_cast<std::string*>(out);
  if (*text) *all += std::string(all->empty() ? "" : "|") + text;
  return TRUE;
}

}  // namespace

void CommonDialogTest::TearDown() {
  steps.clear();
  nextStep = 0;
  DialogTest::TearDown();
}

void CommonDialogTest::Drive(std::vector<Step> s) {
  steps = std::move(s);
  nextStep = 0;
  SetTimer(nullptr, 0, 10, RunStep);
}

void CommonDialogTest::Notify(HWND dialog, int id, int code) {
  // The id fills wParam alone; the code sits in the high word of lParam, as in 16-bit Windows.
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, static_cast<WORD>(code)));
}

void CommonDialogTest::ClickUnits(HWND dialog, RECT units) {
  MapDialogRect(dialog, &units);
  LPARAM at = MAKELPARAM((units.left + units.right) / 2, (units.top + units.bottom) / 2);
  SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessage(dialog, WM_LBUTTONUP, 0, at);
}

std::string CommonDialogTest::Text(HWND window) {
  char text[512] = {0};
  GetWindowText(window, text, sizeof text);
  return text;
}

std::string CommonDialogTest::BoxText(HWND box) {
  std::string all;
  EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&all));
  return all;
}

void CommonDialogTest::ChooseEntry(HWND dialog, int id, const char* text, bool combo) {
  LPARAM t = reinterpret_cast<LPARAM>(text);
  if (combo) {
    // A start index of -1 searches from the first entry. Selecting by message sends no
    // notification, so Notify supplies it.
    LRESULT i = SendDlgItemMessage(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), t);
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    Notify(dialog, id, CBN_SELCHANGE);
  } else {
    LRESULT i = SendDlgItemMessage(dialog, id, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), t);
    SendDlgItemMessage(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    Notify(dialog, id, LBN_SELCHANGE);
  }
}

}  // namespace zt::test
