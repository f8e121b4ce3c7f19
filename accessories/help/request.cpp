// Requests from WinHelp: "<command> <data> <owner> <file>", then a tab
// and the keyword for HELP_KEY.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "engine_state.h"

namespace {

// The number fields have the exact types that the sscanf formats in ParseRequest write to.
struct Request {
  UINT command = 0;
  unsigned long data = 0;
  unsigned long long owner = 0;
  std::string file;
  std::string keyword;
};

// Cuts the text at the first tab, so the keyword may itself hold blanks. Without a tab the whole
// text is the head and the keyword stays empty. "1 7 300 A.HLP" gives command 1, data 7, owner 300
// and file A.HLP.
bool ParseRequest(const std::string& text, Request& out) {
  const size_t tab = text.find('\t');
  const std::string head = text.substr(0, tab);
  if (tab != std::string::npos) out.keyword = text.substr(tab + 1);
  char file[256] = {};
  unsigned command = 0;
  // All four parts must be read or the request is refused. The width 255 leaves room for the
  // closing null in the 256 bytes, and %s ends the file name at the first blank.
  if (std::sscanf(head.c_str(), "%u %lu %llu %255s", &command, &out.data, &out.owner, file) != 4)
    return false;
  out.command = command;
  out.file = file;
  return true;
}

void BringUp() {
  // SW_SHOW alone would leave a minimized window minimized.
  ShowWindow(engine.window, IsIconic(engine.window) ? SW_RESTORE : SW_SHOW);
  BringWindowToTop(engine.window);
  SetFocus(engine.text);
}

void ShowContents(const std::string& notice) {
  engine.notice = notice;
  ShowTopic(0, true);
}

// A context that is not found still shows something: topic 0 with a notice. unknownAsked keeps the
// failure for a later kQueryUnknownAsked.
void ShowContext(uint32_t context) {
  const int topic = help::FindTopic(engine.file, context);
  engine.unknownAsked = topic < 0;
  if (topic < 0) {
    ShowContents("The topic asked for (context " + std::to_string(context) +
                 ") is not in this help file. Here are its contents.");
    return;
  }
  // A notice left from an earlier request would otherwise be laid out with this topic.
  engine.notice.clear();
  ShowTopic(topic, true);
}

// Compares whole keywords without regard to case. An entry without topics is passed over and the
// search goes on; the first match that has topics wins.
void ShowKeyword(const std::string& keyword) {
  for (const help::IndexEntry& entry : engine.file.keywords) {
    if (strcasecmp(entry.word.c_str(), keyword.c_str()) == 0 && !entry.topics.empty()) {
      engine.notice.clear();
      ShowTopic(entry.topics.front(), true);
      return;
    }
  }
  ShowContents("No topic has the keyword \"" + keyword + "\". Here are the contents.");
}

// The window closes after the answer: destroyed inside the request, it
// would take the answer with it.
LRESULT Quit(const Request& request) {
  engine.owners.erase(request.owner);
  if (engine.owners.empty()) PostMessage(engine.window, kCloseIfUnused, 0, 0);
  return 1;
}

}  // namespace

LRESULT HandleRequest(const std::string& text) {
  Request request;
  if (!ParseRequest(text, request)) return 0;
  // Quit is handled before the owner is recorded and the file opened, so a program that leaves is
  // not entered again.
  if (request.command == HELP_QUIT) return Quit(request);
  engine.owners.insert(request.owner);
  engine.unknownAsked = false;
  if (!OpenHelpFile(request.file)) {
    // The box waits for the user; the program that asked must not.
    PostMessage(engine.window, kReportUnreadable, 0, 0);
    return 1;
  }
  switch (request.command) {
    case HELP_CONTEXT: ShowContext(static_cast<uint32_t>(request.data)); break;
    case HELP_KEY: ShowKeyword(request.keyword); break;
    case HELP_HELPONHELP:
      ShowContents(
          "Use Contents, Search, Back and History above, click a green word to "
          "go to its topic, or press Tab and Enter.");
      break;
    default: ShowContents(""); break;
  }
  BringUp();
  return 1;
}

LRESULT AnswerQuery(WPARAM question) {
  // The topic is tested before it is used as an index; -1 tells the asker that none is shown.
  switch (question) {
    case kQueryContext:
      return engine.topic < 0 ? -1
                              : static_cast<LRESULT>(
                                    engine.file.topics[static_cast<size_t>(engine.topic)].context);
    case kQueryUnknownAsked: return engine.unknownAsked ? 1 : 0;
    case kQueryOwners: return static_cast<LRESULT>(engine.owners.size());
    case kQueryScroll: return engine.scrollY;
    default: return 0;
  }
}
