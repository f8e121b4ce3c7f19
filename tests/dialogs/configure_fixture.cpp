#include "configure_fixture.h"

#include "data/datetext.h"
#include "dialogs/main_dialog.h"
#include "ruler/entry/wiring.h"
#include "ruler/state.h"

std::vector<ColourCall> ConfigureTest::colourCalls;
std::vector<FontCall> ConfigureTest::fontCalls;
std::vector<FileCall> ConfigureTest::fileCalls;
std::vector<ExecCall> ConfigureTest::execCalls;
std::vector<COLORREF> ConfigureTest::colourAnswers;
std::vector<std::pair<LOGFONT, COLORREF>> ConfigureTest::fontAnswers;
std::vector<std::string> ConfigureTest::fileAnswers;

namespace {

constexpr int kLeftOpen = -7;
HWND openDialog = nullptr;  // the dialog Open found

BOOL StandInColour(CHOOSECOLOR* cc) {
  // The 16 custom colours are copied into the record here, before the loop below overwrites the
  // caller's array.
  ConfigureTest::colourCalls.push_back({cc->lStructSize,
                                        cc->hwndOwner,
                                        cc->rgbResult,
                                        cc->Flags,
                                        {cc->lpCustColors, cc->lpCustColors + 16}});
  // The user changes the custom colours; the program must not keep them.
  for (int i = 0; i < 16; ++i) cc->lpCustColors[i] = RGB(1, 2, 3);
  // An empty queue means cancel: rgbResult stays as it came, though the custom colours have
  // already been changed.
  if (ConfigureTest::colourAnswers.empty()) return FALSE;
  cc->rgbResult = ConfigureTest::colourAnswers.front();
  ConfigureTest::colourAnswers.erase(ConfigureTest::colourAnswers.begin());
  return TRUE;
}

BOOL StandInFont(CHOOSEFONT* cf) {
  // The LOGFONT is recorded by value, so writing the answer through lpLogFont later leaves the
  // record alone.
  ConfigureTest::fontCalls.push_back(
      {cf->lStructSize, cf->hwndOwner, *cf->lpLogFont, cf->Flags, cf->rgbColors});
  if (ConfigureTest::fontAnswers.empty()) return FALSE;
  *cf->lpLogFont = ConfigureTest::fontAnswers.front().first;
  cf->rgbColors = ConfigureTest::fontAnswers.front().second;
  ConfigureTest::fontAnswers.erase(ConfigureTest::fontAnswers.begin());
  return TRUE;
}

std::vector<std::string> FilterTexts(LPCSTR filter) {
  std::vector<std::string> texts;
  // Each step skips one text and its NUL; the empty text at the double NUL ends the walk.
  // "A\0*.a\0\0" gives two texts, a null filter none.
  for (LPCSTR p = filter; p && *p; p += lstrlen(p) + 1) texts.emplace_back(p);
  return texts;
}

BOOL StandInFile(OPENFILENAME* ofn) {
  ConfigureTest::fileCalls.push_back(
      {ofn->lStructSize, ofn->hwndOwner, FilterTexts(ofn->lpstrFilter), ofn->nFilterIndex,
       ofn->lpstrFile, ofn->nMaxFile, ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "<null>",
       ofn->lpstrTitle ? ofn->lpstrTitle : "<null>", ofn->Flags});
  if (ConfigureTest::fileAnswers.empty()) {
    lstrcpy(ofn->lpstrFile, "SCRIBBLED");  // a cancel must change nothing
    return FALSE;
  }
  lstrcpyn(ofn->lpstrFile, ConfigureTest::fileAnswers.front().c_str(),
           static_cast<int>(ofn->nMaxFile));
  ConfigureTest::fileAnswers.erase(ConfigureTest::fileAnswers.begin());
  return TRUE;
}

UINT StandInExec(LPCSTR commandLine, UINT show) {
  ConfigureTest::execCalls.push_back({commandLine, show});
  // WinExec reports success with a value above 31.
  return 33;
}

void CALLBACK Watchdog(HWND, UINT, UINT id, DWORD) {
  // SetTimer timers repeat, so this one is stopped at its first tick.
  KillTimer(nullptr, id);
  if (openDialog && IsWindow(openDialog)) EndDialog(openDialog, kLeftOpen);
}

}  // namespace

void ConfigureTest::SetUp() {
  ProgramDialogTest::SetUp();
  StartWith("");
  WireConfigureDialog();
  configureSeams.chooseColor = StandInColour;
  configureSeams.chooseFont = StandInFont;
  configureSeams.getOpenFileName = StandInFile;
  configureSeams.winExec = StandInExec;
  // Static lists outlive a test, so whatever the previous one left is dropped here.
  colourCalls.clear();
  fontCalls.clear();
  fileCalls.clear();
  execCalls.clear();
  colourAnswers.clear();
  fontAnswers.clear();
  fileAnswers.clear();
  boxes.clear();
}

void ConfigureTest::TearDown() {
  ProgramDialogTest::TearDown();
  configureSeams = ConfigureSeams{};
  mainDialogSeams = MainDialogSeams{};
}

int ConfigureTest::Open(std::function<void(HWND)> inside) {
  bool ran = false;
  // Scheduled before ConfigureDialog is called, because that call returns once the dialog has
  // ended.
  Later(20, [&ran, inside] {
    ran = true;
    HWND dialog = FindDialog(kCaption);
    openDialog = dialog;
    ASSERT_NE(dialog, nullptr);
    inside(dialog);
  });
  const UINT watchdog = SetTimer(nullptr, 0, 60000, Watchdog);
  const int result = ConfigureDialog(rulerWindow);
  KillTimer(nullptr, watchdog);
  openDialog = nullptr;
  EXPECT_TRUE(ran);
  return result;
}

void ConfigureTest::Click(HWND dialog, int id, int times) {
  for (int i = 0; i < times; ++i) SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0);
}

// As the user does it: the list opened, the entry picked, Enter.
void ConfigureTest::Choose(HWND dialog, int comboId, int index) {
  HWND combo = GetDlgItem(dialog, comboId);
  SendMessage(combo, WM_KEYDOWN, VK_F4, 0);
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(combo, WM_KEYDOWN, VK_RETURN, 0);
}

std::string ConfigureTest::Text(HWND dialog, int id) {
  char text[128];
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

bool ConfigureTest::Checked(HWND dialog, int id) {
  // A box in the indeterminate state counts as not checked.
  return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

bool ConfigureTest::Enabled(HWND dialog, int id) {
  return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

std::string ConfigureTest::HourText(int hour) {
  char text[32] = "";
  AppendTimeText(text, hour, 0);
  return text;
}

COLORREF ConfigureTest::BrushColour(HBRUSH brush) {
  // If GetObject fails, the zeroed struct gives 0, which is also black.
  LOGBRUSH b{};
  GetObject(brush, sizeof b, &b);
  return b.lbColor;
}

LOGFONT ConfigureTest::FontOf(HFONT font) {
  LOGFONT lf{};
  GetObject(font, sizeof lf, &lf);
  return lf;
}
