/*
 * Answers DDE messages for the main window from pmGroups and passes command strings to
 * ExecuteCommands. A client's initiate is answered with a sent acknowledgement; requests and
 * commands are answered with posted messages. Global atoms and memory blocks change owner along
 * with the messages, so each path has to either pass them on or release them. Results of commands
 * that concern the window come back through executeState.
 */
#include "server.h"

#include <cstring>

#include "execute.h"
#include "groups.h"

namespace {

constexpr const char kName[] = "PROGMAN";
constexpr WORD kAckPositive = 0x8000;
constexpr WORD kDataResponse = 0x1000;
// Tells the client to free the data block after reading it; without this flag the block would
// remain the server's to free.
constexpr WORD kDataRelease = 0x2000;

std::string AtomText(ATOM atom) {
  char text[256] = {};
  if (atom) GlobalGetAtomName(atom, text, sizeof text);
  return text;
}

WPARAM Me(HWND window) {
  return reinterpret_cast<WPARAM>(window);
}

// Atom 0 in an initiate asks for any application or topic.
bool Wanted(ATOM atom) {
  return atom == 0 || lstrcmpi(AtomText(atom).c_str(), kName) == 0;
}

void AnswerInitiate(HWND window, HWND client, LPARAM lParam) {
  if (client == window || !Wanted(LOWORD(lParam)) || !Wanted(HIWORD(lParam))) return;
  // The name is added twice because the client deletes the application atom and the topic atom
  // separately, each deletion taking one reference.
  SendMessage(client, WM_DDE_ACK, Me(window), MAKELONG(GlobalAddAtom(kName), GlobalAddAtom(kName)));
}

HGLOBAL DataBlock(const std::string& text) {
  // Two words of header, flags and format, come before the text and its closing zero: a text of 6
  // characters takes 4 + 6 + 1 = 11 bytes.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4 + text.size() + 1);
  auto* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  const WORD flags = kDataResponse | kDataRelease;
  const WORD format = CF_TEXT;
  std::memcpy(bytes, &flags, 2);
  std::memcpy(bytes + 2, &format, 2);
  std::memcpy(bytes + 4, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

void AnswerRequest(HWND window, HWND client, LPARAM lParam) {
  const ATOM item = HIWORD(lParam);
  std::string text;
  HGLOBAL block = nullptr;
  if (LOWORD(lParam) == CF_TEXT && RequestText(AtomText(item), text)) block = DataBlock(text);
  // Once posted, the block and the item atom belong to the client. If the post fails both are
  // still held here: the block is freed below, and the atom goes out with the negative
  // acknowledgement or is deleted.
  if (block && PostMessage(client, WM_DDE_DATA, Me(window),
                           MAKELONG(static_cast<WORD>(HandleValue(block)), item)))
    return;
  if (block) GlobalFree(block);
  if (!PostMessage(client, WM_DDE_ACK, Me(window), MAKELONG(0, item)) && item)
    GlobalDeleteAtom(item);
}

void AnswerExecute(HWND window, HWND client, LPARAM lParam) {
  const WORD handle = HIWORD(lParam);
  const auto commands = HandleFromValue<HGLOBAL>(handle);
  std::string text;
  if (const char* bytes = handle ? static_cast<const char*>(GlobalLock(commands)) : nullptr) {
    // The block's size bounds the search for the closing zero, so a text without one is not read
    // past its end.
    text.assign(bytes, strnlen(bytes, GlobalSize(commands)));
    GlobalUnlock(commands);
  }
  const bool done = !text.empty() && ExecuteCommands(text);
  // The acknowledgement carries the command block back to the client, which frees it. It is posted
  // before the WM_CLOSE below, so the client has its answer before the window goes.
  PostMessage(client, WM_DDE_ACK, Me(window), MAKELONG(done ? kAckPositive : 0, handle));
  if (executeState.changed) InvalidateRect(window, nullptr, TRUE);
  if (executeState.exitRequested) PostMessage(window, WM_CLOSE, 0, 0);
}

// Advise and poke are not offered: a negative acknowledgement, which
// hands the block back.
void Refuse(HWND window, HWND client, LPARAM lParam) {
  PostMessage(client, WM_DDE_ACK, Me(window), MAKELONG(0, HIWORD(lParam)));
}

std::string ItemLine(const PMItem& item) {
  // A clock item without directory or icon path gives "Clock","clock.exe",,,0 with the empty
  // fields keeping their commas.
  return "\"" + item.title + "\",\"" + item.command + "\"," + item.directory + "," + item.iconPath +
         "," + std::to_string(item.iconIndex) + "\r\n";
}

}  // namespace

bool RequestText(const std::string& item, std::string& text) {
  text.clear();
  // The list names are tested before the groups, so they win over a group of the same name.
  if (lstrcmpi(item.c_str(), kName) == 0 || lstrcmpi(item.c_str(), "Groups") == 0) {
    for (const PMGroup& g : pmGroups) text += g.name + "\r\n";
    return true;
  }
  const int k = FindGroup(item);
  if (k < 0) return false;
  const PMGroup& group = pmGroups[static_cast<size_t>(k)];
  text = "\"" + group.name + "\"," + std::to_string(group.items.size()) + "\r\n";
  for (const PMItem& i : group.items) text += ItemLine(i);
  return true;
}

BOOL HandleProgManServer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = reinterpret_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: AnswerInitiate(window, client, lParam); return TRUE;
    case WM_DDE_REQUEST: AnswerRequest(window, client, lParam); return TRUE;
    case WM_DDE_EXECUTE: AnswerExecute(window, client, lParam); return TRUE;
    case WM_DDE_ADVISE:
    case WM_DDE_POKE:
    case WM_DDE_UNADVISE: Refuse(window, client, lParam); return TRUE;
    case WM_DDE_ACK:
      // The client acknowledges data with the item atom in the high word, and its reference ends
      // here.
      if (HIWORD(lParam)) GlobalDeleteAtom(HIWORD(lParam));
      return TRUE;
    case WM_DDE_TERMINATE: PostMessage(client, WM_DDE_TERMINATE, Me(window), 0); return TRUE;
    default: return FALSE;
  }
}
