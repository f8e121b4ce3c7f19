// The clipboard: global memory blocks by format, opened by one window at a
// time. CF_TEXT follows the display's clipboard where there is one, so text
// moves between programs; without a display it stays inside the program.
#include <cstring>
#include <map>
#include <string>

#include "backend/clipboard.h"
#include "user/host.h"
#include "user/user_state.h"
#include "winapi/kernel.h"

namespace zt::user {
namespace {

struct ClipboardState {
  bool open = false;
  HWND opener = nullptr;  // the window that has it open (may be null)
  HWND owner = nullptr;   // the window that emptied it last
  std::map<UINT, HGLOBAL> blocks;
};

ClipboardState& Board() {
  static ClipboardState board;
  return board;
}

bool IsBlock(HANDLE data) {
  return data && !(GlobalFlags(data) & GMEM_INVALID_HANDLE);
}

// The text of a CF_TEXT block: up to its first NUL, never past its end.
std::string TextOfBlock(HGLOBAL block) {
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return {};
  std::string text(bytes, strnlen(bytes, GlobalSize(block)));
  GlobalUnlock(block);
  return text;
}

void Replace(UINT format, HGLOBAL block) {
  auto& blocks = Board().blocks;
  auto it = blocks.find(format);
  if (it != blocks.end() && it->second != block) GlobalFree(it->second);
  blocks[format] = block;
}

void FreeAll() {
  for (auto& [format, block] : Board().blocks) GlobalFree(block);
  Board().blocks.clear();
}

// Brings the CF_TEXT block up to date with the display's text; keeps the
// block when the display has none to give.
void FollowDisplayText() {
  Clipboard* display = CurrentClipboard();
  std::string shared;
  if (!display || !display->GetText(shared)) return;
  auto it = Board().blocks.find(CF_TEXT);
  if (it != Board().blocks.end() && TextOfBlock(it->second) == shared) return;
  if (HGLOBAL block = TextBlock(shared)) Replace(CF_TEXT, block);
}

}  // namespace

void ForgetClipboard() {
  FreeAll();
  Board() = ClipboardState{};
}

HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

}  // namespace zt::user

using zt::user::Board;

BOOL OpenClipboard(HWND hwnd) {
  if (Board().open && Board().opener != hwnd) return FALSE;
  Board().open = true;
  Board().opener = hwnd;
  return TRUE;
}

BOOL CloseClipboard(void) {
  if (!Board().open) return FALSE;
  Board().open = false;
  Board().opener = nullptr;
  return TRUE;
}

BOOL EmptyClipboard(void) {
  if (!Board().open) return FALSE;
  HWND previous = Board().owner;
  if (previous && IsWindow(previous)) SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
  zt::user::FreeAll();
  if (zt::Clipboard* display = zt::CurrentClipboard()) display->Clear();
  Board().owner = Board().opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!Board().open || !zt::user::IsBlock(data)) return nullptr;
  zt::user::Replace(format, data);
  if (format == CF_TEXT)
    if (zt::Clipboard* display = zt::CurrentClipboard())
      display->SetText(zt::user::TextOfBlock(data));
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!Board().open) return nullptr;
  if (format == CF_TEXT) zt::user::FollowDisplayText();
  auto it = Board().blocks.find(format);
  return it == Board().blocks.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (Board().blocks.count(format)) return TRUE;
  std::string shared;
  zt::Clipboard* display = zt::CurrentClipboard();
  return format == CF_TEXT && display && display->GetText(shared);
}
