#include "box_answers.h"

#include "headless/headless.h"
#include "user/host.h"

namespace zt::test {
namespace {

std::vector<BoxKey> g_keys;
std::vector<std::string> g_events;
HWND g_answered = nullptr;
UINT g_timer = 0;

void RecordBeep(UINT type) {
  g_events.push_back("beep " + std::to_string(type));
}

// The text of the box: its one static control with text.
std::string BoxText(HWND box) {
  char text[1024];
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    GetClassName(c, text, sizeof text);
    if (lstrcmpi(text, "STATIC") != 0) continue;
    if (GetWindowText(c, text, sizeof text) > 0) return text;
  }
  return "";
}

// A message box is the only installer window with a caption that is run
// inside another window's handler.
void CALLBACK Answer(HWND, UINT, UINT, DWORD) {
  HWND box = GetActiveWindow();
  if (!box || box == g_answered) return;
  char caption[64] = {};
  GetWindowText(box, caption, sizeof caption);
  if (!caption[0]) return;
  g_answered = box;
  g_events.push_back(std::string("box ") + caption + ": " + BoxText(box));
  BoxKey key = kEnter;
  if (g_keys.empty()) {
    g_events.push_back("unexpected");
  } else {
    key = g_keys.front();
    g_keys.erase(g_keys.begin());
  }
  CurrentHeadless()->Type(key.vk, key.ch);
}

}  // namespace

BoxAnswers::BoxAnswers(std::vector<BoxKey> keys) {
  Reset(std::move(keys));
  user::SetMessageBeepHandler(RecordBeep);
  g_timer = SetTimer(nullptr, 0, 10, Answer);
}

BoxAnswers::~BoxAnswers() {
  KillTimer(nullptr, g_timer);
  user::SetMessageBeepHandler(nullptr);
}

const std::vector<std::string>& BoxAnswers::Events() const {
  return g_events;
}

void BoxAnswers::Reset(std::vector<BoxKey> keys) {
  g_keys = std::move(keys);
  g_events.clear();
  g_answered = nullptr;  // handles start again with each new screen
}

}  // namespace zt::test
