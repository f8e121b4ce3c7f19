// Every control kind of the programs' templates in one modal dialog,
// driven by injected mouse and keys.
#include "dialog_fixture.h"

namespace zt::test {
namespace {

enum : int {
  kTime = 1100,
  kArrow = 1040,
  kText = 1011,
  kPath = 101,
  kAlarm = 1020,
  kOnce = 1014,
  kDaily = 1015,
  kList = 1123,
  kColours = 1016,
  kGroups = 1017,
  kDuration = 1030,
  kScroll = 1060,
};

// The timer callback has no context argument, so its log and its place in the script are globals,
// which the test resets before opening the dialog.
std::vector<std::string> g_steps;
UINT g_stage = 0;

class ShowcaseTest : public DialogTest {
 protected:
  // The order of the controls is part of the script: Alt+P relies on the path label standing just
  // before its field, and Tab from the check box relies on the radio pair coming next. Controls
  // that are never looked up share the id -1.
  TemplateBuilder Template() {
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 4, 4, 300, 200,
                      "Every control");
    t.Control("BUTTON", "Time", -1, BS_GROUPBOX, 4, 2, 90, 30)
        .Control("STATIC", "9:05am", kTime, SS_CENTER, 10, 12, 60, 10)
        .Control("BUTTON", "", kArrow, BS_OWNERDRAW | WS_TABSTOP, 74, 12, 10, 10)
        .Control("STATIC", "", -1, SS_BLACKFRAME, 100, 4, 40, 20)
        .Control("STATIC", "", -1, SS_GRAYFRAME, 144, 4, 40, 20)
        .Control("STATIC", "", -1, SS_GRAYRECT, 188, 4, 6, 6)
        .Control("STATIC", "", -1, SS_ICON, 200, 4, 18, 20)
        .Control("EDIT", "", kText,
                 ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_TABSTOP, 4, 36, 140,
                 30)
        .Control("STATIC", "&Path:", -1, SS_LEFT, 150, 36, 20, 8)
        .Control("EDIT", "", kPath, ES_AUTOHSCROLL | ES_UPPERCASE | WS_BORDER | WS_TABSTOP, 172, 36,
                 80, 12)
        .Control("EDIT", "1 hour", kDuration, ES_CENTER | ES_READONLY | WS_BORDER, 172, 52, 60, 12)
        .Control("BUTTON", "Sound &alarm", kAlarm, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 70, 70, 10)
        .Control("BUTTON", "&Once", kOnce, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 70, 40,
                 10)
        .Control("BUTTON", "&Daily", kDaily, BS_AUTORADIOBUTTON, 80, 82, 40, 10)
        .Control("LISTBOX", "", kList,
                 LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED | LBS_USETABSTOPS |
                     LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
                 4, 96, 120, 60)
        .Control("COMBOBOX", "", kColours, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 130, 96, 90,
                 60)
        .Control("COMBOBOX", "", kGroups, CBS_SIMPLE | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 130, 112,
                 90, 50)
        .Control("SCROLLBAR", "", kScroll, SBS_HORZ, 226, 96, 60, 10)
        .Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 178, 50, 14)
        .Control("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 130, 178, 50, 14);
    return t;
  }
};

// The result is in screen coordinates, which is what the injected mouse calls take.
POINT Centre(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Each tick of this timer does the next part of the script from inside the
// modal loop and checks what the previous part did.
void CALLBACK Script(HWND dialog, UINT, UINT, DWORD) {
  HeadlessBackend& screen = *CurrentHeadless();
  char text[64];
  // The stage advances as it is read, so every tick moves on by one. Ticks one to five run cases 0
  // to 4 and the sixth runs the default. Input injected in one tick is handled by the modal loop
  // before the next, which is why results are read one stage later.
  switch (g_stage++) {
    case 0: {
      POINT p = Centre(dialog, kText);
      screen.Click(p.x, p.y);
      // The virtual key of a letter is its capital, while the character stays as typed: 'h' is
      // sent as key 'H' with character 'h'.
      for (char c : std::string("hi"))
        screen.Type(static_cast<unsigned>(toupper(c)), static_cast<unsigned char>(c));
      // ES_WANTRETURN makes the edit keep Enter as a line break; without it the key would press OK
      // and end the dialog. The text therefore reads "hi\r\nx".
      screen.Type(VK_RETURN, '\r');
      screen.Type('X', 'x');
      screen.KeyDown(VK_MENU);
      screen.Type('P', 'p');  // Alt+P: the path field after its label
      screen.KeyUp(VK_MENU);
      // Typed in lower case; ES_UPPERCASE in the field turns it into C:\ZEN.
      for (char c : std::string("c:\\zen"))
        screen.Type(static_cast<unsigned>(toupper(c)), static_cast<unsigned char>(c));
      break;
    }
    case 1: {
      GetDlgItemText(dialog, kText, text, sizeof text);
      g_steps.push_back(std::string("text ") + text);
      GetDlgItemText(dialog, kPath, text, sizeof text);
      g_steps.push_back(std::string("path ") + text);
      POINT p = Centre(dialog, kAlarm);
      // The click both checks the box and gives it the focus, so the Tab after it reaches the
      // radio pair at its checked button, Once.
      screen.Click(p.x, p.y);
      screen.Type(VK_TAB, '\t');
      screen.Type(VK_DOWN);  // Once -> Daily
      POINT a = Centre(dialog, kArrow);
      // Pressing and releasing makes the owner-drawn button repaint in both states; the test's
      // handler counts the pressed one.
      screen.MouseDown(a.x, a.y);
      screen.MouseUp(a.x, a.y);
      break;
    }
    case 2: {
      g_steps.push_back("alarm " + std::to_string(IsDlgButtonChecked(dialog, kAlarm)));
      g_steps.push_back("daily " + std::to_string(IsDlgButtonChecked(dialog, kDaily)));
      SetFocus(GetDlgItem(dialog, kList));
      // The selection starts at index 0, so Down moves it to index 1, which holds 20 after
      // sorting.
      screen.Type(VK_DOWN);
      POINT c = Centre(dialog, kColours);
      // Opens the drop-down list, from which the next stage picks an entry.
      screen.Click(c.x, c.y);
      break;
    }
    case 3: {
      // The inner message gives the selected index and the outer one the value stored there. The
      // list keeps numbers instead of strings, so the item data is what identifies an entry.
      g_steps.push_back(
          "list " +
          std::to_string(SendDlgItemMessage(
              dialog, kList, LB_GETITEMDATA,
              static_cast<WPARAM>(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0)), 0)));
      RECT dropped;
      SendDlgItemMessage(dialog, kColours, CB_GETDROPPEDCONTROLRECT, 0,
                         reinterpret_cast<LPARAM>(&dropped));
      // Four pixels above the lower edge of the open list hits its last entry, the third colour,
      // at index 2.
      screen.Click(dropped.left + 5, dropped.bottom - 4);
      POINT s = Centre(dialog, kScroll);
      RECT sr;
      GetWindowRect(GetDlgItem(dialog, kScroll), &sr);
      // Three pixels in from the right end lies on the bar's right arrow, so one click asks for
      // one line.
      screen.Click(sr.right - 3, s.y);
      break;
    }
    case 4: {
      g_steps.push_back("colour " +
                        std::to_string(SendDlgItemMessage(dialog, kColours, CB_GETCURSEL, 0, 0)));
      g_steps.push_back("scroll " +
                        std::to_string(GetScrollPos(GetDlgItem(dialog, kScroll), SB_CTL)));
      SetFocus(GetDlgItem(dialog, kGroups));
      // The names sort as Accessories, Main, Startup and the first is selected, so Down gives
      // Main.
      screen.Type(VK_DOWN);
      break;
    }
    default:
      GetDlgItemText(dialog, kGroups, text, sizeof text);
      g_steps.push_back(std::string("group ") + text);
      // Stops the script before the closing Enter, so that no further tick runs the default case
      // again.
      KillTimer(dialog, 9);
      screen.Type(VK_RETURN, '\r');
      break;
  }
}

TEST_F(ShowcaseTest, EveryControlKindWorksInOneDialog) {
  g_steps.clear();
  g_stage = 0;
  int arrowSteps = 0;
  // Fills the lists before selecting: the sorted ones put entries in their places as they arrive,
  // so index 0 is settled once the last has been added.
  onInit = [](HWND d) {
    // An owner-drawn list without LBS_HASSTRINGS stores lParam itself as the item's value. The
    // numbers go in unordered so that the sorting has something to do.
    for (LPARAM v : {30, 10, 20}) SendDlgItemMessage(d, kList, LB_ADDSTRING, 0, v);
    SendDlgItemMessage(d, kList, LB_SETCURSEL, 0, 0);
    for (const char* s : {"Ruler background", "Ruler foreground", "Zentraver border"})
      SendDlgItemMessage(d, kColours, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (const char* s : {"Main", "Accessories", "Startup"})
      SendDlgItemMessage(d, kGroups, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(d, kGroups, CB_SETCURSEL, 0, 0);
    CheckRadioButton(d, kOnce, kDaily, kOnce);
    SetScrollRange(GetDlgItem(d, kScroll), SB_CTL, 0, 10, FALSE);
    SetTimer(d, 9, 100, Script);
  };
  // Must be set before the dialog is created, since the owner-drawn list asks for its item height
  // during creation, ahead of WM_INITDIALOG.
  handler = [&](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    switch (message) {
      case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
        return TRUE;
      case WM_COMPAREITEM: {
        auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        // A negative result puts the first item ahead of the second, so 10, 20, 30 come out
        // ascending. Equal values would also give -1, but the three used here differ.
        return c->itemData1 <= c->itemData2 ? -1 : 1;
      }
      case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Counts a repaint caused by a change of selection that ends in the pressed state. The
        // release has the same action without ODS_SELECTED and is not counted, so one click adds
        // one.
        if (dis->CtlID == kArrow && (dis->itemAction & ODA_SELECT) &&
            (dis->itemState & ODS_SELECTED))
          ++arrowSteps;
        FillRect(dis->hDC, &dis->rcItem, reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        return TRUE;
      }
      case WM_HSCROLL:
        // A scroll bar control does not move its own thumb; the parent sets the position. The code
        // is in wParam and the bar's handle in the high word of lParam. Other codes, such as the
        // end of scrolling, change nothing.
        if (wParam == SB_LINEDOWN) {
          HWND bar = reinterpret_cast<HWND>(static_cast<uintptr_t>(HIWORD(lParam)));
          SetScrollPos(bar, SB_CTL, GetScrollPos(bar, SB_CTL) + 1, TRUE);
        }
        return TRUE;
      default: (void)d; return std::nullopt;
    }
  };
  // The temporary builder lives until the end of the full expression, so its data stays valid for
  // the whole modal run.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, Template().data(), nullptr, Proc, 0), IDOK);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"text hi\r\nx", "path C:\\ZEN", "alarm 1", "daily 1",
                                               "list 20", "colour 2", "scroll 1", "group Main"}));
  EXPECT_EQ(arrowSteps, 1);
}

}  // namespace
}  // namespace zt::test
