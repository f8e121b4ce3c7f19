// The ruler window procedure: one switch over the message numbers.
#include "ruler/window.h"

#include "data/datetext.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/command_link.h"
#include "ruler/drawing.h"
#include "ruler/input.h"
#include "ruler/paint.h"
#include "ruler/scheduler.h"
#include "ruler/seams.h"
#include "ruler/state.h"
#include "ruler/tick.h"

// Sends each message of the ruler window to its handler. The installer's message and
// HandleCommandLink come before the switch; a case that breaks out instead of returning ends in
// DefWindowProc. Closing and the end of a session both save the reminders first, and a nonzero
// result from that save stops them. The small handlers above the procedure update shared state,
// such as rulerActive and textRect, before they draw or invalidate.
const char rulerClassName[] = "Zentraver";

namespace {

// WM_CLOSE and the installer's message: save, stop the timers, go.
void CloseRuler(HWND hwnd) {
  if (helpUsed) SeamShowHelp(HELP_QUIT, 0);
  if (SaveReminders(TRUE) != 0) return;  // the user chose to fix the problem first
  KillTimer(hwnd, MainTickTimer);
  if (holdTimerRunning) KillTimer(hwnd, HoldTimer);
  holdTimerRunning = FALSE;
  if (flashTimerRunning) KillTimer(hwnd, FlashTimer);
  flashTimerRunning = FALSE;
  // The settings are saved from hwnd, so this must come before DestroyWindow, which sends
  // WM_DESTROY at once and so posts the quit message.
  SaveSettings(hwnd);
  DestroyWindow(hwnd);
}

// Returning 0 refuses the end of the session. The timers and the window stay even on 1, because
// another program may still refuse; WM_ENDSESSION brings the outcome.
LRESULT QueryEndSession(HWND hwnd) {
  if (SaveReminders(TRUE) != 0) return 0;
  SaveSettings(hwnd);
  return 1;
}

void Activate(HWND hwnd, WPARAM wParam) {
  // The high word only tells whether the window is minimized, so the low word alone is compared.
  // DrawFrame runs after the flag is set.
  rulerActive = LOWORD(wParam) != WA_INACTIVE;
  HDC dc = GetDC(hwnd);
  DrawFrame(dc);
  ReleaseDC(hwnd, dc);
}

void Resize(HWND hwnd, LPARAM lParam) {
  if (!sizingEnabled) return;
  clientWidth = LOWORD(lParam);
  clientHeight = HIWORD(lParam);
  SetRect(&textRect, 0, 0, clientWidth, clientHeight);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void WinIniChange(HWND hwnd, LPARAM lParam) {
  if (!IntlSettingsChanged(reinterpret_cast<LPCSTR>(lParam))) return;
  SetRect(&textRect, 0, 0, 1, 1);
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

LRESULT CALLBACK RulerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Zero means there is no installer message; without the first test, WM_NULL, which is 0, would
  // close the ruler.
  if (installerMessage != 0 && message == installerMessage) {
    CloseRuler(hwnd);
    return 0;
  }
  const POINT at = MAKEPOINT(lParam);
  if (HandleCommandLink(hwnd, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_CLOSE: CloseRuler(hwnd); return 0;
    case WM_QUERYENDSESSION: return QueryEndSession(hwnd);
    case WM_ENDSESSION:
      // wParam is zero when the session goes on after all, and then nothing may be marked as
      // ending.
      if (wParam) {
        programEnding = TRUE;
        // The help window this program opened goes with it, as at a close.
        if (helpUsed) SeamShowHelp(HELP_QUIT, 0);
      }
      return 0;
    case WM_DESTROY:
      programEnding = TRUE;
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: PaintRuler(hwnd); return 0;
    case WM_ACTIVATE:
      // The default handling gives the window the keyboard focus.
      DefWindowProc(hwnd, message, wParam, lParam);
      Activate(hwnd, wParam);
      return 0;
    case WM_SIZE: Resize(hwnd, lParam); return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = leftMargin + rightMargin;
      info->ptMinTrackSize.y = 10;
      return 0;
    }
    case WM_SYSCOLORCHANGE: SystemColoursChanged(); return 0;
    case WM_WININICHANGE: WinIniChange(hwnd, lParam); return 0;
    case WM_KEYDOWN:
      if (RulerKeyDown(hwnd, wParam)) return 0;
      break;
    case WM_CHAR:
      // 13 is Enter; other characters get the default handling.
      if (wParam != 13) break;
      RulerChar(hwnd, wParam);
      return 0;
    case WM_MOUSEMOVE: RulerMouseMove(hwnd, at.x, at.y); return 0;
    case WM_LBUTTONDOWN: RulerButtonDown(hwnd, at.x, at.y); return 0;
    case WM_LBUTTONUP: RulerButtonUp(hwnd); return 0;
    case WM_LBUTTONDBLCLK: RulerDoubleClick(hwnd, at.x); return 0;
    case WM_RBUTTONDOWN: ChooseReminderPath(hwnd); return 0;
    case WM_TIMER:
      if (wParam == MainTickTimer) {
        MainTick(hwnd);
        return 0;
      }
      if (wParam == HoldTimer) {
        RulerHoldTimer(hwnd);
        return 0;
      }
      if (wParam == FlashTimer) {
        FlashTick(hwnd);
        return 0;
      }
      break;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
