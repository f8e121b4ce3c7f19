// The configure dialog's working values and check boxes: the arrow
// buttons' steps, limits and units, the date/time display rule, what OK
// stores and saves (and a restart reads back), the ruler's topmost band,
// the tab order, help, and the Control Panel buttons and keys.
#include <map>

#include "configure_fixture.h"
#include "data/reminders.h"
#include "dialogs/arrow_buttons.h"
#include "dialogs/main_dialog.h"
#include "ruler/entry/wiring.h"
#include "ruler/drawing.h"
#include "ruler/state.h"

namespace {

// One opening of the dialog: the settings it starts from, the button pressed and how often, the
// texts expected before OK and the setting expected after it. Cases without a button check the
// texts as the dialog opens.
struct StepCase {
  const char* what;
  int start, end, granularity, early, repeat;  // the settings at the open
  int button;                                  // 0: none pressed
  int clicks;
  int shownId;
  std::string shown;  // "" with shownId a start or end hour: the hour below
  int unitId;         // 0: no unit looked at
  std::string unit;
  // A pointer to the setting, so that one loop can check whichever value the case is about.
  int* setting;  // stored by OK
  int stored;
};

TEST_F(ConfigureTest, ArrowButtonsStepWithinTheirLimitsAndShowTheirUnits) {
  // The repeat time moves in steps of 5, the others by 1, and a step beyond a limit changes
  // nothing. From 8, ten clicks down stop at 0. From 3590, four clicks up give 3595 and 3600 and
  // then stay. The unit is singular for exactly 1, so 0 shows minutes, and a repeat of 0 shows
  // none with no unit.
  const StepCase cases[] = {
      {"start hour down to 0 and held there", 8, 22, 5, 10, 0, 1040, 10, 1102, "", 0, "",
       &StartHour, 0},
      {"start hour up to one below the end", 8, 10, 5, 10, 0, 1041, 5, 1102, "", 0, "", &StartHour,
       9},
      {"end hour up to 24", 8, 22, 5, 10, 0, 1043, 5, 1103, "", 0, "", &EndHour, 24},
      {"end hour down to one above the start", 8, 10, 5, 10, 0, 1042, 5, 1103, "", 0, "", &EndHour,
       9},
      {"granularity 1 shows minute", 8, 22, 1, 10, 0, 0, 0, 1104, "1", 1106, "minute", &Granularity,
       1},
      {"granularity 1 to 2 shows minutes", 8, 22, 1, 10, 0, 1045, 1, 1104, "2", 1106, "minutes",
       &Granularity, 2},
      {"granularity 2 to 1 shows minute", 8, 22, 2, 10, 0, 1044, 1, 1104, "1", 1106, "minute",
       &Granularity, 1},
      {"granularity stays at 1", 8, 22, 1, 10, 0, 1044, 3, 1104, "1", 1106, "minute", &Granularity,
       1},
      {"granularity stops at 60", 8, 22, 59, 10, 0, 1045, 3, 1104, "60", 1106, "minutes",
       &Granularity, 60},
      {"early warning 0 shows 0 minutes", 8, 22, 5, 0, 0, 0, 0, 1105, "0", 1107, "minutes",
       &EarlyWarning, 0},
      {"early warning 0 to 1 shows minute", 8, 22, 5, 0, 0, 1047, 1, 1105, "1", 1107, "minute",
       &EarlyWarning, 1},
      {"early warning 1 to 0 shows minutes", 8, 22, 5, 1, 0, 1046, 1, 1105, "0", 1107, "minutes",
       &EarlyWarning, 0},
      {"early warning stops at 60", 8, 22, 5, 59, 0, 1047, 4, 1105, "60", 1107, "minutes",
       &EarlyWarning, 60},
      {"repeat 0 shows none without a unit", 8, 22, 5, 10, 0, 0, 0, 1111, "none", 1110, "",
       &RepeatAlarm, 0},
      {"repeat up from none shows 5 seconds", 8, 22, 5, 10, 0, 1049, 1, 1111, "5", 1110, "seconds",
       &RepeatAlarm, 5},
      {"repeat down to none", 8, 22, 5, 10, 10, 1048, 2, 1111, "none", 1110, "", &RepeatAlarm, 0},
      {"repeat stays at none", 8, 22, 5, 10, 0, 1048, 2, 1111, "none", 1110, "", &RepeatAlarm, 0},
      {"repeat stops at 3600", 8, 22, 5, 10, 3590, 1049, 4, 1111, "3600", 1110, "seconds",
       &RepeatAlarm, 3600},
  };
  for (const StepCase& c : cases) {
    // All five are set for every case, since OK in the case before has stored that case's values.
    StartHour = c.start, EndHour = c.end, Granularity = c.granularity;
    EarlyWarning = c.early, RepeatAlarm = c.repeat;
    std::string shown, unit;
    const int result = Open([&](HWND dialog) {
      if (c.button) Click(dialog, c.button, c.clicks);
      // Read before OK, as the controls are gone once the dialog has ended.
      shown = Text(dialog, c.shownId);
      if (c.unitId) unit = Text(dialog, c.unitId);
      Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK) << c.what;
    EXPECT_EQ(*c.setting, c.stored) << c.what;
    // An hour's text depends on the time format, so it is compared with what HourText makes of the
    // stored hour.
    EXPECT_EQ(shown, c.shown.empty() ? HourText(c.stored) : c.shown) << c.what;
    if (c.unitId) {
      EXPECT_EQ(unit, c.unit) << c.what;
    }
  }
}

// The main dialog's Configure opens it with the ruler disabled meanwhile.
TEST_F(ConfigureTest, TheMainDialogsConfigureOpensItWithTheRulerDisabled) {
  WireMainDialog();
  WireConfigureDialog();
  configureSeams.winExec = nullptr;  // no applet is ever started here
  bool opened = false, rulerEnabled = true;
  // Both callbacks are set up before MainDialog, which does not return until it is closed. The
  // command is posted, so this callback is finished before the second dialog opens.
  Later(30, [] { PostMessage(mainDialogWindow, WM_COMMAND, IDC_MAIN_CONFIGURE, 0); });
  Later(120, [&] {
    HWND dialog = FindDialog(kCaption);
    opened = dialog != nullptr;
    // Read while the configure dialog is up; the last check of the test then asks that the ruler
    // has been enabled again.
    rulerEnabled = IsWindowEnabled(rulerWindow) != FALSE;
    if (dialog) Click(dialog, IDCANCEL);
    // The main dialog is cancelled a little later, so that the configure dialog above it has ended
    // first. This happens even if no dialog was found, so the test still comes to an end.
    Later(30, [] { PostMessage(mainDialogWindow, WM_COMMAND, IDCANCEL, 0); });
  });
  EXPECT_EQ(MainDialog(rulerWindow), IDCANCEL);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(rulerEnabled);
  EXPECT_TRUE(IsWindowEnabled(rulerWindow));
}

TEST_F(ConfigureTest, FocusStartsOnTheFirstArrowButton) {
  HWND focus = nullptr;
  Open([&](HWND dialog) {
    // The focus has to be compared while the dialog is open; afterwards a handle that is not null
    // stands for a match.
    focus = GetFocus() == GetDlgItem(dialog, 1040) ? GetFocus() : nullptr;
    Click(dialog, IDCANCEL);
  });
  EXPECT_NE(focus, nullptr) << "the first tab stop has the focus";
}

// Every control of the template in the order the user tabs through them.
TEST_F(ConfigureTest, ControlsComeInTheirTabOrder) {
  const std::vector<int> order = {1040, 1041, 1042, 1043, 1016, 4,    1003, 5,    1007,
                                  6,    1004, 1005, 7,    8,    1109, 1101, 1100, 1014,
                                  1015, 1008, 1009, 1010, 1011, 1012, 1013, 1044, 1045,
                                  1046, 1047, 1048, 1049, 1,    2,    3};
  std::vector<int> seen;
  Open([&](HWND dialog) {
    // The children come in their stacking order, which is also the order in which the Tab key
    // visits a dialog's controls.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      const int id = GetDlgCtrlID(c);
      // Controls that are not in the list, such as the value texts, are passed over. A listed
      // control that is missing, doubled or out of place makes the two vectors differ.
      if (std::find(order.begin(), order.end(), id) != order.end()) seen.push_back(id);
    }
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(seen, order);
}

// A check box, the setting it shows and what a checked box stands for.
struct BoxCase {
  int id;
  int* setting;
  int bit;        // the bit of the setting; 0: the whole setting is 0 or 1
  bool inverted;  // checked means 0
};

// The alarm boxes do not follow the order of their bits: 1010 is bit 1, 1008 is bit 2 and 1009 is
// bit 4. The chime boxes 1011 to 1013 do.
const BoxCase kBoxes[] = {
    {1008, &AlarmFlags, 0x02, false},       {1010, &AlarmFlags, 0x01, false},
    {1009, &AlarmFlags, 0x04, false},       {1011, &Chimes, 0x01, false},
    {1012, &Chimes, 0x02, false},           {1013, &Chimes, 0x04, false},
    {1015, &MissedReminderNotify, 0, true}, {1014, &StayOnTop, 0, false},
    {1109, &ZentraverDisplay, 0, false},    {1100, &TimeDisplay, 0, false},
    {1101, &DateDisplay, 0, false},
};

bool SettingOn(const BoxCase& b) {
  const bool on = b.bit ? (*b.setting & b.bit) != 0 : *b.setting != 0;
  // The comparison turns the value round for an inverted box: MissedReminderNotify at 0 gives on =
  // false against inverted = true, so the box is checked.
  return on != b.inverted;
}

// Each box shows its setting; every box turned over and OK stores them
// all, saves every key, and a fresh load reads the same back.
TEST_F(ConfigureTest, CheckBoxesShowTheSettingsAndOkSavesEveryKeyForTheNextStart) {
  // The second round starts from the opposite values, so each box except 1109 is seen both checked
  // and unchecked, and OK has to store both a 0 and a 1 for it.
  for (int round = 0; round < 2; ++round) {
    AlarmFlags = round ? 0 : 7;
    Chimes = round ? 7 : 0;
    MissedReminderNotify = round;
    StayOnTop = round;
    ZentraverDisplay = 1;
    TimeDisplay = round;
    DateDisplay = 1 - round;
    TimeAndDate = round ? 1004 : 1005;
    StartHour = 8, EndHour = 22, Granularity = 5, EarlyWarning = 10, RepeatAlarm = 0;
    std::map<int, bool> expectedChecked, shownChecked;
    // Worked out before the dialog opens, because OK overwrites the settings it is derived from.
    for (const BoxCase& b : kBoxes) expectedChecked[b.id] = SettingOn(b);
    const int result = Open([&](HWND dialog) {
      // All boxes are read before the first click, since turning one over can change another.
      for (const BoxCase& b : kBoxes) shownChecked[b.id] = Checked(dialog, b.id);
      // 1109 is left alone because it depends on the date and time boxes. In round 1 the time goes
      // off while the date is still off, which forces the ruler on; it was on already, so its
      // value stays 1.
      for (const BoxCase& b : kBoxes)
        if (b.id != 1109) Click(dialog, b.id);
      Click(dialog, round ? 1005 : 1004);
      Click(dialog, 1041, 2);  // start hour 10
      Click(dialog, 1042, 1);  // end hour 21
      Click(dialog, 1045, 5);  // granularity 10
      Click(dialog, 1046, 3);  // early warning 7
      Click(dialog, 1049, 4);  // repeat 20
      Click(dialog, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(shownChecked, expectedChecked) << "round " << round;
    const std::map<std::string, int> expected = {{"AlarmFlags", round ? 7 : 0},
                                                 {"Chimes", round ? 0 : 7},
                                                 {"MissedReminderNotify", round ? 0 : 1},
                                                 {"StayOnTop", round ? 0 : 1},
                                                 {"ZentraverDisplay", 1},
                                                 {"TimeDisplay", round ? 0 : 1},
                                                 {"DateDisplay", round ? 1 : 0},
                                                 {"TimeAndDate", round ? 1005 : 1004},
                                                 {"StartHour", 10},
                                                 {"EndHour", 21},
                                                 {"Granularity", 10},
                                                 {"EarlyWarning", 7},
                                                 {"RepeatAlarm", 20},
                                                 {"LastVersionRun", 1}};
    // Written as plain decimal text, unlike the colours and fonts below.
    for (const auto& [key, value] : expected)
      EXPECT_EQ(SettingText(key.c_str()), std::to_string(value)) << "round " << round << " " << key;
    // The window's place depends on the screen, so these keys are just required to be there.
    for (const char* key : {"MainWndL", "MainWndR", "MainWndT", "MainWndB", "DisplayFirstTimeMsg"})
      EXPECT_NE(SettingText(key), "<none>") << key;
    for (const char* key : colourKeys) EXPECT_EQ(SettingText(key).size(), 8u) << key;
    // A saved font is 18 bytes as 36 hexadecimal digits followed by the face name, so the name
    // starts at index 36.
    for (const char* key : fontKeys) EXPECT_EQ(SettingText(key).substr(36), "Arial") << key;
    // The settings in memory are reset first. Without that, the checks below would pass on the
    // values OK left there, even if nothing had been read from the profile.
    ResetSettings();
    LoadSettings();
    EXPECT_EQ(AlarmFlags, round ? 7 : 0);
    EXPECT_EQ(Chimes, round ? 0 : 7);
    EXPECT_EQ(MissedReminderNotify, round ? 0 : 1);
    EXPECT_EQ(TimeAndDate, round ? 1005 : 1004);
    EXPECT_EQ(StartHour, 10);
    EXPECT_EQ(EndHour, 21);
    EXPECT_EQ(Granularity, 10);
    EXPECT_EQ(EarlyWarning, 7);
    EXPECT_EQ(RepeatAlarm, 20);
  }
}

TEST_F(ConfigureTest, WithNeitherDateNorTimeTheRulerStaysShownAndThePositionIsOff) {
  // With all three off nothing would be shown at all, so the dialog has to open with the ruler's
  // box checked and locked.
  DateDisplay = 0, TimeDisplay = 0, ZentraverDisplay = 0;
  struct Look {
    bool rulerChecked, rulerEnabled, leftEnabled, rightEnabled, groupEnabled;
    // The generated comparison lets the whole sequence of looks be compared in one go.
    bool operator==(const Look&) const = default;
  };
  std::vector<Look> looks;
  const int result = Open([&](HWND dialog) {
    auto look = [&] {
      looks.push_back({Checked(dialog, 1109), Enabled(dialog, 1109), Enabled(dialog, 1004),
                       Enabled(dialog, 1005), Enabled(dialog, 1114)});
    };
    // The comma puts a look directly behind each click, so the five looks match the five expected
    // rows in order.
    look();                       // as opened
    Click(dialog, 1101), look();  // date on
    Click(dialog, 1109), look();  // the ruler off while the date shows
    Click(dialog, 1101), look();  // date off again: the ruler back on
    Click(dialog, 1100), look();  // time on
    Click(dialog, IDOK);
  });
  // In the third row the ruler is off while the date shows. Taking the date away then turns it
  // back on and locks it, and the two positions are disabled again.
  const std::vector<Look> expected = {{true, false, false, false, false},
                                      {true, true, true, true, true},
                                      {false, true, true, true, true},
                                      {true, false, false, false, false},
                                      {true, true, true, true, true}};
  EXPECT_EQ(looks, expected);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(ZentraverDisplay, 1);
  EXPECT_EQ(TimeDisplay, 1);
  EXPECT_EQ(DateDisplay, 0);
}

TEST_F(ConfigureTest, TheRulerLeavesTheTopmostBandWhileOpenAndFollowsStayOnTopAfter) {
  struct Case {
    const char* what;
    int stayOnTop;
    bool toggle;
    int end;
    bool topmostAfter;
  };
  const Case cases[] = {
      {"OK with stay on top cleared", 1, true, IDOK, false},
      {"OK with stay on top set", 0, true, IDOK, true},
      {"Cancel keeps stay on top", 1, true, IDCANCEL, true},
      {"Cancel keeps not on top", 0, false, IDCANCEL, false},
  };
  for (const Case& c : cases) {
    StayOnTop = c.stayOnTop;
    // Assigning the setting does not move the window, so the ruler is put into the matching band
    // by hand before the dialog opens.
    SetWindowPos(rulerWindow, c.stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
    bool topmostWhileOpen = true;
    Open([&](HWND dialog) {
      // Read before the end button is pressed: the ruler has to be out of the band whatever the
      // setting says.
      topmostWhileOpen = RulerSurface().topmost;
      if (c.toggle) Click(dialog, 1014);
      Click(dialog, c.end);
    });
    EXPECT_FALSE(topmostWhileOpen) << c.what;
    // With Cancel the toggled box counts for nothing. In the third case the box was cleared, but
    // the setting is still 1 and the ruler returns to the top.
    EXPECT_EQ(RulerSurface().topmost, c.topmostAfter) << c.what;
  }
}

TEST_F(ConfigureTest, OkLaysTheDateTextOutAfreshAndCancelStoresNothing) {
  // A rectangle at 500 cannot be mistaken for the one OK leaves, which runs from 0 to 1.
  SetRect(&textRect, 500, 0, 600, 20);
  Granularity = 5;
  Open([&](HWND dialog) {
    Click(dialog, 1045);
    Click(dialog, 1011);
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(Granularity, 5);
  EXPECT_EQ(Chimes, 0);
  // Checked between the two openings, because the OK in the second one saves this key.
  EXPECT_EQ(SettingText("Granularity"), "<none>") << "Cancel saved the profile";
  RECT atOk{};
  Open([&](HWND dialog) {
    Click(dialog, IDOK);
    // Read inside the step, straight after OK, since a later repaint of the ruler may give the
    // rectangle its real size.
    atOk = textRect;
  });
  EXPECT_EQ(atOk.left, 0);
  EXPECT_EQ(atOk.right, 1);
  EXPECT_EQ(SettingText("Granularity"), "5");
}

// The International applet's OK while the dialog is open: the hours are
// shown in the new time format at once, as the working values stand.
TEST_F(ConfigureTest, AChangedTimeFormatShowsTheHoursAnew) {
  StartHour = 8, EndHour = 22;
  std::string before, after, otherSection;
  Open([&](HWND dialog) {
    // Moves the working start hour to 9 while the setting stays 8, so the text shown later tells
    // which of the two was formatted.
    Click(dialog, 1041);
    before = Text(dialog, 1102);
    WriteHostFile("WINDOWS/WIN.INI", "[intl]\niTime=1\niTLZero=1\ns2359=\n");
    // The file has changed already, but the message names another section, so the hour keeps its
    // old form.
    SendMessage(dialog, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Desktop"));
    otherSection = Text(dialog, 1102);
    SendMessage(dialog, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    // The untouched end hour is looked at as well, and the start hour has to be 09:00, not 08:00.
    after = Text(dialog, 1103) + " " + Text(dialog, 1102);
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(before, "9:00am");
  EXPECT_EQ(otherSection, "9:00am");
  EXPECT_EQ(after, "22:00 09:00");
}

TEST_F(ConfigureTest, HelpShowsContext400AndTheDialogStays) {
  UseRealHelp();
  bool open = false;
  Open([&](HWND dialog) {
    Click(dialog, IDC_HELP);
    open = IsWindow(dialog) && IsWindowVisible(dialog);
    Click(dialog, IDCANCEL);
  });
  // The help belongs to the ruler's window, not to the dialog that asked for it.
  const std::vector<WinHelpCall> expected = {{rulerWindow, helpFilePath, HELP_CONTEXT, 400}};
  EXPECT_EQ(winHelpCalls, expected);
  EXPECT_TRUE(open);
}

// `upper` lies above `lower` among the top-level windows.
bool Above(HWND upper, HWND lower) {
  // The next window is the one below, so the walk goes down from upper and meets lower if it lies
  // beneath. A window is not above itself, as the walk starts behind it.
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w == lower) return true;
  return false;
}

// Buttons 7 and 8 and the keys M and O: the applet's window brought to
// the top when it is open, else the applet started.
TEST_F(ConfigureTest, ControlPanelButtonsAndKeysStartTheAppletsOrRaiseTheirWindows) {
  Open([&](HWND dialog) {
    Click(dialog, 7);
    Click(dialog, 8);
    // With the focus on a check box, which takes no text, a letter typed without Alt acts as the
    // access key of a button.
    SetFocus(GetDlgItem(dialog, 1014));
    Screen().Type('M');
    Screen().Type('O');
    // Cancel comes later, so that both typed keys are dispatched while the dialog is still there.
    Later(30, [dialog] { Click(dialog, IDCANCEL); });
  });
  // The calls come in the order 7, 8, M, O: M does the same as button 7, and O the same as button
  // 8.
  const std::vector<ExecCall> started = {{"control.exe main.cpl date/time", SW_SHOWNORMAL},
                                         {"control.exe main.cpl international", SW_SHOWNORMAL},
                                         {"control.exe main.cpl date/time", SW_SHOWNORMAL},
                                         {"control.exe main.cpl international", SW_SHOWNORMAL}};
  EXPECT_EQ(execCalls, started);

  // "Date & Time" open: it comes to the top and nothing is started.
  execCalls.clear();
  HWND applet = CreateWindow("STATIC", "Date & Time", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                             nullptr, programInstance, nullptr);
  HWND other = CreateWindow("STATIC", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                            nullptr, programInstance, nullptr);
  // The window created last lies on top, so the applet's starts out below the other. Without this
  // the check for raising it would prove nothing.
  ASSERT_TRUE(Above(other, applet));
  bool raised = false;
  Open([&](HWND dialog) {
    Screen().Type('M');
    // The key has to be handled before the order is looked at. The applet's window must then lie
    // above the open dialog too, not just above the other window.
    Later(30, [&, dialog] {
      raised = Above(applet, other) && Above(applet, dialog);
      Click(dialog, IDCANCEL);
    });
  });
  EXPECT_TRUE(execCalls.empty());
  EXPECT_TRUE(raised) << "the applet's window was not brought to the top";
  DestroyWindow(applet);
  DestroyWindow(other);
}

// How many pixels of a button (up to size x size) differ from the bitmap's
// image at (x0, y0).
int DiffersFromImage(HWND button, HBITMAP bitmap, int x0, int y0, int size) {
  RECT r;
  GetClientRect(button, &r);
  HDC dc = GetDC(button);
  // A bitmap's pixels can be read with GetPixel once it is selected into a memory device context.
  HDC bits = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(bits, bitmap);
  int differing = 0;
  // The area is limited to the button's client size, so a button smaller than its image is
  // compared as far as it reaches.
  for (int y = 0; y < std::min(size, static_cast<int>(r.bottom)); ++y)
    for (int x = 0; x < std::min(size, static_cast<int>(r.right)); ++x)
      differing += GetPixel(dc, x, y) != GetPixel(bits, x0 + x, y0 + y);
  // The bitmap has to leave the device context before that is deleted, because it is shared and is
  // selected again for the next button.
  SelectObject(bits, old);
  DeleteDC(bits);
  ReleaseDC(button, dc);
  return differing;
}

// Arrow buttons: left arrows (cell 1) for even ids, right (cell 2) for
// odd ones, the focused first one with its focus image. The Control Panel
// buttons: their 32 x 32 pictures, the pressed one while held.
TEST_F(ConfigureTest, ButtonsShowTheirImagesAndPictures) {
  struct Look {
    int id;
    // A pointer to the handle, which is followed when the button is compared and the dialog is
    // open.
    HBITMAP* bitmap;
    int x, y, size;
  };
  // The arrow cells are 16 wide, so cell 1 starts at 16 and cell 2 at 32. The focus images lie 128
  // further on, which puts the focused first button's at 144. The pictures are 32 wide: 0 and 32
  // as they rest, and 64 for button 7 while pressed.
  const Look looks[] = {
      {1040, &roundButtonsBitmap, 16 + 128, 1, 16},
      {1041, &roundButtonsBitmap, 32, 1, 16},
      {1046, &roundButtonsBitmap, 16, 1, 16},
      {1049, &roundButtonsBitmap, 32, 1, 16},
      {7, &cpButtonsBitmap, 0, 0, 32},
      {8, &cpButtonsBitmap, 32, 0, 32},
  };
  std::vector<int> differing;
  int pressedDiffering = -1;
  Open([&](HWND dialog) {
    for (const Look& l : looks)
      differing.push_back(DiffersFromImage(GetDlgItem(dialog, l.id), *l.bitmap, l.x, l.y, l.size));
    // Shows the button pressed without clicking it, so no applet is started; the state is taken
    // back before the dialog closes.
    SendDlgItemMessage(dialog, 7, BM_SETSTATE, TRUE, 0);
    pressedDiffering = DiffersFromImage(GetDlgItem(dialog, 7), cpButtonsBitmap, 64, 0, 32);
    SendDlgItemMessage(dialog, 7, BM_SETSTATE, FALSE, 0);
    Click(dialog, IDCANCEL);
  });
  // One number is kept for each look, so a failure shows by its position which button differs.
  EXPECT_EQ(differing, std::vector<int>(std::size(looks), 0));
  EXPECT_EQ(pressedDiffering, 0);
}

}  // namespace
