// The help engine's main window: its buttons, the topic view and scroll
// bar, the requests it takes, and the start and end of the engine.
#include <cstring>

#include "engine_state.h"

// The one state that the window procedures, the requests and the topic view share. EndEngine puts
// it back to its first values.
EngineState engine;

namespace {

constexpr int kButtonBarHeight = 30;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 22;
constexpr int kGap = 4;

// Registered at run time by StartEngine, and 0 until then or if the registration fails.
UINT requestMessage = 0;
UINT queryMessage = 0;

HMENU ControlId(int id) {
  return reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));
}

// Runs inside the main window's CreateWindow, before engine.window is set, so the parent comes as
// an argument. The view and the scroll bar get a token size here; PlaceChildren gives them the
// real one at WM_SIZE.
void CreateChildren(HWND window) {
  static const char* const kLabels[4] = {"&Contents", "&Search", "&Back", "H&istory"};
  for (int i = 0; i < 4; ++i) {
    // The ids count up from kContentsButton, so the labels must stand in the order of the ids. The
    // left edges come out at 4, 84, 164 and 244.
    engine.buttons[i] =
        CreateWindow("BUTTON", kLabels[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                     kGap + i * (kButtonWidth + kGap), kGap, kButtonWidth, kButtonHeight, window,
                     ControlId(kContentsButton + i), engine.instance, nullptr);
  }
  engine.text = CreateWindow(kTextClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10,
                             window, nullptr, engine.instance, nullptr);
  engine.scrollBar = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 10, 10,
                                  window, ControlId(kScrollBar), engine.instance, nullptr);
}

// In a client area of 480 by 420 with a bar 16 wide, the view gets 464 by 390 and the bar starts
// at 464. Resizing the view sends it WM_SIZE, which lays the topic out again.
void PlaceChildren(int width, int height) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int textHeight = height - kButtonBarHeight;
  MoveWindow(engine.text, 0, kButtonBarHeight, width - bar, textHeight, TRUE);
  MoveWindow(engine.scrollBar, width - bar, kButtonBarHeight, bar, textHeight, TRUE);
}

void ReportUnreadable() {
  std::string text = "The help file " + engine.filePath + " " + engine.readError +
                     ".\n\nCheck that it is installed beside the program that uses it.";
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(engine.window, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
}

// A clicked button takes the focus, so Contents and Back hand it back to the view for the scroll
// keys. The search buttons return early, because OpenSearch has put the focus in its own window.
void OnCommand(WPARAM id) {
  switch (id) {
    case kContentsButton:
      engine.notice.clear();
      ShowTopic(0, true);
      break;
    case kSearchButton: OpenSearch(false); return;
    case kBackButton: GoBack(); break;
    case kHistoryButton: OpenSearch(true); return;
    default: return;
  }
  SetFocus(engine.text);
}

// The place is taken while the window is still on the screen.
void Close(HWND hwnd) {
  RememberPlace(hwnd);
  DestroyWindow(hwnd);
}

// The request's text comes as a global atom, which is only read here and not deleted. An atom
// without a name gives the answer 0, as a malformed request does.
LRESULT TakeRequest(LPARAM atom) {
  char text[256] = {};
  if (!GlobalGetAtomName(static_cast<ATOM>(atom), text, sizeof text)) return 0;
  return HandleRequest(text);
}

LRESULT CALLBACK EngineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Registered numbers are not constants and cannot be cases of the switch. The second test keeps
  // a number that is still 0 from catching WM_NULL, which is 0 too.
  if (message == requestMessage && message) return TakeRequest(lParam);
  if (message == queryMessage && message) return AnswerQuery(wParam);
  switch (message) {
    case WM_CREATE: CreateChildren(hwnd); return 0;
    case WM_SIZE: PlaceChildren(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: SetFocus(engine.text); return 0;
    case WM_COMMAND: OnCommand(wParam); return 0;
    case WM_VSCROLL: OnScrollBar(wParam, static_cast<short>(LOWORD(lParam))); return 0;
    case kReportUnreadable: ReportUnreadable(); return 0;
    case kCloseIfUnused:
      // Tested again, because a program may have asked for help after Quit posted this message.
      if (engine.owners.empty()) Close(hwnd);
      return 0;
    case WM_CLOSE: Close(hwnd); return 0;
    case WM_TIMER:
      // The timer is meant to fire once. It ends an engine that was started without a file and is
      // still hidden and without owners; one in use stays.
      KillTimer(hwnd, kIdleTimer);
      if (engine.owners.empty() && !IsWindowVisible(hwnd)) DestroyWindow(hwnd);
      return 0;
    case WM_ENDSESSION:
      // wParam is zero when the end of the session was called off. When it does end, WM_CLOSE may
      // never come, so the place is kept now.
      if (wParam) RememberPlace(hwnd);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterEngineClass(HINSTANCE instance) {
  RegisterHelpClass(instance, EngineProc, kEngineClass,
                    reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
}

// A file named on the command line (without quotes) is opened at once.
std::string FileOnCommandLine(const char* commandLine) {
  // A null command line counts as empty. Blanks and quotes are taken off both ends, while blanks
  // inside a path stay.
  std::string text = commandLine ? commandLine : "";
  while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.pop_back();
  while (!text.empty() && (text.front() == ' ' || text.front() == '"')) text.erase(0, 1);
  return text;
}

}  // namespace

HWND StartEngine(HINSTANCE instance, const char* commandLine, int show) {
  engine.instance = instance;
  // The messages and classes must be registered before the window is made: its WM_CREATE already
  // creates a child of the text class.
  requestMessage = RegisterWindowMessage(kRequestMessage);
  queryMessage = RegisterWindowMessage(kQueryMessage);
  CreateHelpFonts();
  RegisterEngineClass(instance);
  RegisterTextClass(instance);
  RegisterSearchClass(instance);
  const RECT place = RememberedPlace();
  engine.window = CreateWindow(kEngineClass, kUntitled, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               place.left, place.top, place.right - place.left,
                               place.bottom - place.top, nullptr, nullptr, instance, nullptr);
  if (!engine.window) return nullptr;
  const std::string file = FileOnCommandLine(commandLine);
  if (!file.empty()) {
    // Owner 0 stands for the file opened here. It keeps the set from being empty, so the window
    // stays when other programs quit.
    engine.owners.insert(0);
    if (OpenHelpFile(file)) ShowTopic(0, false);
    else PostMessage(engine.window, kReportUnreadable, 0, 0);
    ShowWindow(engine.window, show);
  } else {
    // With no file the window stays hidden until a request comes, and the timer ends the engine if
    // none does.
    SetTimer(engine.window, kIdleTimer, kIdleTimeoutMs, nullptr);
  }
  return engine.window;
}

// True means that the message has been dealt with and the caller must not dispatch it again. The
// Search window is asked first.
bool EngineTakesMessage(MSG* msg) {
  // Keys work as in a dialog: in the Search window Tab, Enter and Esc,
  // in the main window the buttons' underlined letters with Alt.
  if (engine.search && IsDialogMessage(engine.search, msg)) return true;
  return engine.window && IsDialogMessage(engine.window, msg);
}

void EndEngine() {
  // What the state refers to is deleted before the state is reset, since the brush handle would be
  // lost with it.
  DeleteHelpFonts();
  DeletePictureBitmaps();
  if (engine.faceBrush) DeleteObject(engine.faceBrush);
  engine = EngineState();
}
