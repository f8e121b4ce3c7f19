// The Control Panel's applets driven through their windows on the
// headless backend under the virtual clock: what they show, what OK
// writes and tells the other windows, and setting the clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "control_state.h"
#include "datetime_applet.h"
#include "dlgmgr/host.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "host_files.h"
#include "intl_applet.h"
#include "kernel/clock.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "user/host.h"

namespace {

// Opens the International and Date & Time windows on a temporary drive and works their controls by
// messages. The fixture stops the clock at a known minute, so the expected texts can be written
// out in full. Its Listener window stands for another program and notes in iniChanges which
// section each WM_WININICHANGE names. Results are read back from the controls, from WIN.INI and
// from the DOS clock; the command line test at the end needs no window.
std::vector<std::string> iniChanges;

// Records the change and still passes the message on. A null lParam names no section and cannot
// become a std::string, so it is noted as "(all)".
LRESULT CALLBACK Listener(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WININICHANGE)
    iniChanges.push_back(lParam ? reinterpret_cast<const char*>(lParam) : "(all)");
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Counts the message boxes AnswerBox has closed. It is global because a timer procedure has no
// fixture to reach, so a test sets it to zero before use.
int boxesAnswered = 0;

// Runs once a message box is up: answers it with Enter.
void CALLBACK AnswerBox(HWND, UINT, UINT id, DWORD) {
  // A timer repeats until it is killed, and would press Enter again after the box has gone. With
  // no window, the id passed in is the one SetTimer made up.
  KillTimer(nullptr, id);
  ++boxesAnswered;
  zt::CurrentHeadless()->Type(VK_RETURN, '\r');
}

// Gives each test a fresh drive, clock, backend and listener. The kernel, clock and backend are
// set up before the user layer, and window classes are registered before windows are made from
// them.
class AppletsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::InitKernel();
    zt::UseVirtualClock({1996, 3, 5, 9, 5, 0, 2});  // Tuesday 5 March 1996, 9:05
    zt::SetBackend(zt::CreateHeadlessBackend(800, 600));
    zt::user::InitUser();
    zt::dlg::RegisterControlClasses();
    // control is a global that outlives a test; resetting it keeps the window handles of the test
    // before from being taken for open windows.
    control = ControlState{};
    control.instance = HandleFromValue<HINSTANCE>(1);
    RegisterAppletClasses(control.instance);
    WNDCLASS cls{};
    cls.lpfnWndProc = Listener;
    cls.lpszClassName = "Listener";
    RegisterClass(&cls);
    // A top-level window, since a broadcast message does not reach child windows.
    listener_ = CreateWindow("Listener", "A clock", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             control.instance, nullptr);
    iniChanges.clear();
  }
  void TearDown() override {
    zt::user::ShutdownUser();
    zt::UseSystemClock();
  }
  void WriteWinIni(const std::string& text) const {
    zt::test::WriteHostFile(drive_.HostPath("WINDOWS/WIN.INI"), text);
  }
  static std::string Text(HWND window, int id) {
    char text[120];
    GetWindowText(GetDlgItem(window, id), text, sizeof text);
    return text;
  }
  // Returns "(none)" for a key that is not in WIN.INI, which tells a missing key from one written
  // with an empty value.
  static std::string Intl(const char* key) {
    char value[80];
    GetProfileString("intl", key, "(none)", value, sizeof value);
    return value;
  }

  zt::test::TempDrive drive_;
  HWND listener_ = nullptr;
};

TEST_F(AppletsTest, InternationalShowsWinIniAndItsSampleFollowsTheFields) {
  // sShortDate is left out on purpose, so iDate=1 sets the order box while the short date stays
  // M/d/yy. The empty s2359 leaves the 24-hour time without a suffix.
  WriteWinIni(
      "[intl]\r\niDate=1\r\nsDate=.\r\nsLongDate=dd.MM.yyyy\r\niTime=1\r\n"
      "iTLZero=1\r\ns2359=\r\n");
  HWND window = OpenInternational();
  ASSERT_TRUE(window);
  char title[40];
  GetWindowText(window, title, sizeof title);
  EXPECT_STREQ(title, "International");
  EXPECT_EQ(Text(window, kLongDateEdit), "dd.MM.yyyy");
  EXPECT_EQ(Text(window, kShortDateEdit), "M/d/yy");  // missing: the default
  EXPECT_EQ(Text(window, kDateOrderCombo), "Day Month Year");
  EXPECT_EQ(Text(window, kLongDateSample), "05.03.1996");
  EXPECT_EQ(Text(window, kShortDateSample), "3/5/96");
  EXPECT_EQ(Text(window, kTimeSample), "09:05");

  SetDlgItemText(window, kLongDateEdit, "dddd d MMMM");
  SetDlgItemText(window, kTimeSeparatorEdit, ".");
  EXPECT_EQ(Text(window, kLongDateSample), "Tuesday 5 March");
  EXPECT_EQ(Text(window, kTimeSample), "09.05");
  CheckDlgButton(window, kLeadingZeroCheck, BST_UNCHECKED);
  // CheckDlgButton changes the box without notifying its parent, so the click is sent by hand: the
  // id in wParam, the control's handle and the code in lParam.
  SendMessage(window, WM_COMMAND, kLeadingZeroCheck,
              MAKELPARAM(HandleValue(GetDlgItem(window, kLeadingZeroCheck)), BN_CLICKED));
  EXPECT_EQ(Text(window, kTimeSample), "9.05");
  EXPECT_TRUE(iniChanges.empty());  // nothing is told before OK
}

TEST_F(AppletsTest, OkWritesEveryKeyAndTellsTheOtherWindows) {
  HWND window = OpenInternational();
  ASSERT_TRUE(window);
  SetDlgItemText(window, kLongDateEdit, "dd.MM.yyyy");
  SetDlgItemText(window, kTimeSeparatorEdit, "");  // written as the default
  // Entry 1 is the 24-hour clock, read back below as iTime=1.
  SendDlgItemMessage(window, kClockCombo, CB_SETCURSEL, 1, 0);
  SendMessage(window, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(control.international, nullptr);
  EXPECT_EQ(iniChanges, std::vector<std::string>{"intl"});
  EXPECT_EQ(Intl("sLongDate"), "dd.MM.yyyy");
  EXPECT_EQ(Intl("sTime"), ":");
  EXPECT_EQ(Intl("iTime"), "1");
  // The test never touched these fields, yet OK must write them too.
  for (const char* key : {"iDate", "sDate", "sShortDate", "s1159", "s2359", "iTLZero"}) {
    EXPECT_NE(Intl(key), "(none)") << key;
  }
  int code = -1;
  EXPECT_TRUE(zt::user::QuitPending(&code));  // its last window closed
}

TEST_F(AppletsTest, CancelWritesNothingAndTheSystemsFormatsFillTheFields) {
  // The system's formats come from the host's locale; fixing it before the button is pressed makes
  // the result the same on each machine.
  setenv("LC_ALL", "C", 1);
  HWND window = OpenInternational();
  SendMessage(window, WM_COMMAND, kSystemFormatsButton, 0);
  EXPECT_EQ(Text(window, kLongDateEdit), "dddd, MMMM dd, yyyy");  // the US defaults
  EXPECT_EQ(Text(window, kMorningEdit), "AM");
  EXPECT_EQ(Text(window, kLongDateSample), "Tuesday, March 05, 1996");
  SendMessage(window, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Intl("sLongDate"), "(none)");
  EXPECT_TRUE(iniChanges.empty());
}

TEST_F(AppletsTest, ASecondOpeningKeepsTheOneWindow) {
  HWND first = OpenInternational();
  EXPECT_EQ(OpenInternational(), first);
  HWND clock = OpenDateTime();
  EXPECT_EQ(OpenDateTime(), clock);
}

TEST_F(AppletsTest, DateAndTimeTicksAndSetsTheClock) {
  HWND window = OpenDateTime();
  ASSERT_TRUE(window);
  char title[40];
  GetWindowText(window, title, sizeof title);
  EXPECT_STREQ(title, "Date & Time");
  EXPECT_EQ(Text(window, kDateText), "Tuesday, 5 March 1996");
  EXPECT_EQ(Text(window, kTimeText), "9:05:00am");
  // The zone itself depends on the host, so only the beginning of the text is compared.
  EXPECT_EQ(Text(window, kZoneText).rfind("Time zone: ", 0), 0u);
  // Three seconds of virtual time, which moves the display from 9:05:00 to 9:05:03.
  zt::headless::RunFor(3000);
  EXPECT_EQ(Text(window, kTimeText), "9:05:03am");
  // The time's format is read again when [intl] changes, and only then.
  WriteWinIni("[intl]\r\niTime=1\r\niTLZero=1\r\ns2359=\r\n");
  SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
  EXPECT_EQ(Text(window, kTimeText), "9:05:03am");
  // The section name is matched without regard to case: "INTL" counts as [intl], while "windows"
  // above changed nothing.
  SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("INTL"));
  EXPECT_EQ(Text(window, kTimeText), "09:05:03");

  // The virtual clock stands for the host's: this user may set it.
  SetDlgItemText(window, kYearEdit, "2026");
  SetDlgItemText(window, kMonthEdit, "12");
  SetDlgItemText(window, kDayEdit, "24");
  SetDlgItemText(window, kHourEdit, "18");
  SetDlgItemText(window, kMinuteEdit, "30");
  SendMessage(window, WM_COMMAND, kSetButton, 0);
  DOSDATETIME now{};
  DosGetDateTime(&now);
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.day, 24);
  EXPECT_EQ(now.hour, 18);
  // The weekday was never typed; it has to be worked out from the new date.
  EXPECT_EQ(Text(window, kDateText), "Thursday, 24 December 2026");
}

TEST_F(AppletsTest, ADateThatIsNoRealOneIsRefused) {
  HWND window = OpenDateTime();
  SetDlgItemText(window, kMonthEdit, "2");
  SetDlgItemText(window, kDayEdit, "30");
  boxesAnswered = 0;
  // The timer is set first because the message box holds SetClockFromFields until someone answers
  // it. AnswerBox kills its timer, so the second attempt needs a new one.
  SetTimer(nullptr, 0, 10, AnswerBox);
  EXPECT_FALSE(SetClockFromFields(window));
  SetDlgItemText(window, kDayEdit, "x");
  SetTimer(nullptr, 0, 10, AnswerBox);
  EXPECT_FALSE(SetClockFromFields(window));
  EXPECT_EQ(boxesAnswered, 2);  // each told
  DOSDATETIME now{};
  DosGetDateTime(&now);
  EXPECT_EQ(now.month, 3);  // unchanged
}

// The "main.cpl" part may be missing, and case and surrounding blanks do not count. A name that is
// unknown, empty or null gives the Panel.
TEST(ControlCommandLine, NamesTheApplet) {
  EXPECT_EQ(AppletOnCommandLine("main.cpl date/time"), Applet::DateTime);
  EXPECT_EQ(AppletOnCommandLine("  MAIN.CPL  International "), Applet::International);
  EXPECT_EQ(AppletOnCommandLine("date/time"), Applet::DateTime);
  EXPECT_EQ(AppletOnCommandLine(""), Applet::Panel);
  EXPECT_EQ(AppletOnCommandLine(nullptr), Applet::Panel);
  EXPECT_EQ(AppletOnCommandLine("main.cpl printers"), Applet::Panel);
}

}  // namespace
