// The help engine's program-wide state: its windows, the help file shown,
// the topic and its layout, the way back, and the programs using help.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "help_format.h"
#include "layout.h"
#include "winapi.h"

// The class of the engine's main window, by which WinHelp finds it.
constexpr char kEngineClass[] = "ZtHelpEngine";
constexpr char kTextClass[] = "ZtHelpText";
constexpr char kSearchClass[] = "ZtHelpSearch";
// The window's title while no help file with a title of its own is shown.
constexpr char kUntitled[] = "Help window";
// Registered messages: a request (lParam a global atom naming it), and a
// question about what is shown (for programs that check on help).
constexpr char kRequestMessage[] = "ZtHelpRequest";
constexpr char kQueryMessage[] = "ZtHelpQuery";
// Answers of kQueryMessage by wParam.
constexpr WPARAM kQueryContext = 0;       // the context of the topic shown
constexpr WPARAM kQueryUnknownAsked = 1;  // 1 when the last context asked was missing
constexpr WPARAM kQueryOwners = 2;        // how many windows use help
constexpr WPARAM kQueryScroll = 3;        // how far the topic is scrolled, in pixels

// An engine started for a request that never came ends after this long.
constexpr UINT kIdleTimer = 1;
constexpr UINT kIdleTimeoutMs = 30000;

// The engine's own messages.
constexpr UINT kReportUnreadable = WM_USER + 1;
// Closes the window unless a request came in since the last HELP_QUIT.
constexpr UINT kCloseIfUnused = WM_USER + 2;

enum ButtonId { kContentsButton = 101, kSearchButton, kBackButton, kHistoryButton, kScrollBar };

struct EngineState {
  HINSTANCE instance = nullptr;
  HWND window = nullptr;
  HWND text = nullptr;
  HWND scrollBar = nullptr;
  HWND search = nullptr;
  HWND buttons[4] = {};
  HBRUSH faceBrush = nullptr;  // behind the Search window's label

  std::string filePath;  // as asked, a DOS path
  bool loaded = false;
  std::string readError;  // why filePath could not be read
  help::File file;
  std::vector<HBITMAP> pictures;  // the file's pictures, made when it opens

  int topic = -1;            // shown, an index into file.topics
  std::vector<int> back;     // topics to go back to
  std::vector<int> history;  // every topic shown, latest last
  std::string notice;        // a line shown above the topic
  bool unknownAsked = false;

  Layout layout;
  int scrollY = 0;
  int focusedJump = -1;  // a jump chosen with Tab

  std::set<unsigned long long> owners;
};

extern EngineState engine;

// The engine's start and end (window.cpp): the main window, shown with a
// file named on the command line, else hidden until a request; the
// dialog keys of the loop; the clean-up at the end.
HWND StartEngine(HINSTANCE instance, const char* commandLine, int show);
bool EngineTakesMessage(MSG* msg);
void EndEngine();
// Topics and navigation (navigate.cpp).
bool OpenHelpFile(const std::string& path);
void DeletePictureBitmaps();
void ShowTopic(int topic, bool remember);
void GoBack();
void FollowJump(uint32_t context);
// Requests (request.cpp): the text of a request atom; TRUE when taken.
LRESULT HandleRequest(const std::string& request);
LRESULT AnswerQuery(WPARAM question);
// The text view (view.cpp).
// Registers one of the engine's window classes with the arrow cursor.
void RegisterHelpClass(HINSTANCE instance, WNDPROC proc, LPCSTR name, HBRUSH background,
                       UINT style = 0);
void RegisterTextClass(HINSTANCE instance);
void RelayoutTopic();
void ScrollTo(int y);
void OnScrollBar(WPARAM code, int thumb);
void CopyTopicText();
// The search window (search.cpp).
void RegisterSearchClass(HINSTANCE instance);
void OpenSearch(bool historyOnly);
// Place and size across runs (place.cpp).
RECT RememberedPlace();
void RememberPlace(HWND window);
