// The Control Panel's program-wide state: its instance and the windows of
// its applets, and the calls that open them.
#pragma once

#include "winapi.h"

// Window titles; the configure dialog of the clock looks for them.
inline constexpr const char kDateTimeTitle[] = "Date & Time";
inline constexpr const char kInternationalTitle[] = "International";
inline constexpr const char kPanelTitle[] = "Control Panel";
inline constexpr const char kDateTimeClass[] = "ZtDateTimeApplet";
inline constexpr const char kInternationalClass[] = "ZtInternationalApplet";
inline constexpr const char kPanelClass[] = "ZtControlPanel";

struct ControlState {
  HINSTANCE instance = nullptr;
  HWND panel = nullptr;
  HWND dateTime = nullptr;
  HWND international = nullptr;
};
extern ControlState control;

// The window of that class and title on the display, this program's or
// another copy's, restored and brought to the top; NULL when none is open.
HWND RaiseIfOpen(LPCSTR cls, LPCSTR title);
// Each opens its window (or brings the one open on the display to the
// top) and returns it; NULL when it could not be made. The program ends when the last of
// its windows closes.
HWND OpenInternational();
HWND OpenDateTime();
HWND OpenPanel();
// The window classes of the panel and its applets.
void RegisterAppletClasses(HINSTANCE instance);
// Ends the program's loop when none of its windows is left.
void QuitWhenNoWindowLeft();

// The International applet's controls.
enum InternationalControl {
  kDateOrderCombo = 101,
  kDateSeparatorEdit,
  kShortDateEdit,
  kLongDateEdit,
  kClockCombo,
  kTimeSeparatorEdit,
  kMorningEdit,
  kAfternoonEdit,
  kLeadingZeroCheck,
  kSystemFormatsButton,
  kLongDateSample,
  kShortDateSample,
  kTimeSample,
};

// The Date & Time applet's controls.
enum DateTimeControl {
  kDateText = 201,
  kTimeText,
  kZoneText,
  kSetByText,
  kYearEdit,
  kMonthEdit,
  kDayEdit,
  kHourEdit,
  kMinuteEdit,
  kSetButton,
};

// The panel's buttons.
enum PanelControl { kOpenDateTime = 301, kOpenInternational };

// What a command line asks for: "main.cpl date/time", "main.cpl
// international" or nothing (the panel), without regard to case.
enum class Applet { Panel, DateTime, International };
Applet AppletOnCommandLine(LPCSTR commandLine);

// A child window with an id (controls.cpp).
HWND AddControl(HWND parent, LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h,
                int id);
// The window class of an applet: arrow cursor, button-face background.
void RegisterAppletClass(HINSTANCE instance, WNDPROC proc, LPCSTR cls);
// Opens an applet's window with that client size, stores it in *slot and
// shows it; or brings the one open on the display to the top. NULL when it
// could not be made.
HWND OpenAppletWindow(LPCSTR cls, LPCSTR title, int clientWidth, int clientHeight, HWND* slot);
// WM_DESTROY of an applet window: forgets it, and ends the program when it
// was the last.
void ForgetAppletWindow(HWND* slot);
// What every applet window does with the messages it does not handle itself:
// closes on WM_CLOSE, colours its controls, the rest to DefWindowProc.
LRESULT AppletDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_CTLCOLOR of an applet window: labels and buttons on the button face;
// 0 for the others (the default colours).
LRESULT ControlColour(WPARAM dc, LPARAM lParam);
// Keyboard moves between the controls of every applet window.
BOOL ControlDialogMessage(MSG* msg);
