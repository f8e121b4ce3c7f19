// DDE messages from a partner that is not to be trusted: any message with
// any lParam and any block bytes (oversized, truncated, without a NUL),
// answered by this program's acknowledgements in any order. Every block
// handed to the program is readable as the protocol's record it claims to
// be, and the end of the conversation leaves no copy behind.
#include <cstdlib>
#include <cstring>
#include <set>

#include "user/dde_transfer.h"
#include "winapi/dde.h"
#include "winapi/kernel.h"

namespace {

constexpr zt::SurfaceId kPartner = 0x600001;
constexpr uintptr_t kLocalWindow = 0x1234;

struct Input {
  const uint8_t* data;
  size_t size;
  bool Take(void* out, size_t n) {
    if (size < n) return false;
    std::memcpy(out, data, n);
    data += n;
    size -= n;
    return true;
  }
};

// Reads what the program would read of a block: its texts end inside it.
void ReadBlock(WORD value, UINT message, std::set<WORD>& seen) {
  HGLOBAL block = HandleFromValue<HGLOBAL>(value);
  if (value == 0 || (GlobalFlags(block) & GMEM_INVALID_HANDLE)) return;
  seen.insert(value);
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return;
  const DWORD size = GlobalSize(block);
  if (message == WM_DDE_EXECUTE) {
    volatile size_t length = std::strlen(bytes);
    (void)length;
  } else if (size < 4) {
    std::abort();  // DATA, POKE and ADVISE records have their two header words
  } else {
    volatile size_t length = std::strlen(bytes + 4);
    (void)length;
  }
  GlobalUnlock(block);
}

void Arrive(UINT message, LPARAM lParam, Input& in, std::set<WORD>& seen) {
  uint16_t length = 0;
  in.Take(&length, sizeof length);
  length = static_cast<uint16_t>(length < in.size ? length : in.size);
  zt::StationMessage m;
  m.source = kPartner;
  m.message = message;
  m.wParam = kPartner;
  m.lParam = lParam;
  m.payload.assign(in.data, in.data + length);
  in.data += length;
  in.size -= length;
  LPARAM arrived = 0;
  // A partner over its bound is refused: nothing arrives.
  if (!zt::user::DdeArrive(m, HandleFromValue<HWND>(kLocalWindow), arrived)) return;
  if (message == WM_DDE_EXECUTE) ReadBlock(HIWORD(arrived), message, seen);
  if (message == WM_DDE_DATA || message == WM_DDE_POKE || message == WM_DDE_ADVISE)
    ReadBlock(LOWORD(arrived), message, seen);
}

// This program sends a message back (an acknowledgement, a terminate).
void Answer(UINT message, LPARAM lParam) {
  zt::StationMessage m;
  m.target = kPartner;
  m.message = message;
  m.wParam = kLocalWindow;
  m.lParam = lParam;
  zt::user::DdeOutgoing out;
  const bool ready = zt::user::DdePrepare(m, out);
  zt::user::DdeFinish(out, ready);
}

// The handle the next block would get. Handles go round, so the blocks of
// one run have the handles from one probe up to the next.
WORD NextHandle() {
  HGLOBAL probe = GlobalAlloc(GMEM_MOVEABLE, 1);
  const auto value = static_cast<WORD>(HandleValue(probe));
  GlobalFree(probe);
  return value;
}

WORD After(WORD value) {
  return value == 0xFFFF ? 1 : static_cast<WORD>(value + 1);
}

void CheckNoBlockLeft(WORD first, WORD end) {
  for (WORD value = After(first); value != end; value = After(value)) {
    if (!(GlobalFlags(HandleFromValue<HGLOBAL>(value)) & GMEM_INVALID_HANDLE)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const WORD first = NextHandle();
  Input in{data, size};
  std::set<WORD> seen;
  uint8_t step = 0;
  uint32_t lParam = 0;
  while (in.Take(&step, 1) && in.Take(&lParam, sizeof lParam)) {
    const UINT message = WM_DDE_FIRST + (step & 0x0F) % (WM_DDE_LAST - WM_DDE_FIRST + 1);
    if (step & 0x80) Answer(message, static_cast<LPARAM>(lParam));
    else Arrive(message, static_cast<LPARAM>(lParam), in, seen);
  }
  Answer(WM_DDE_TERMINATE, 0);
  zt::user::DdeForgetWindow(HandleFromValue<HWND>(kLocalWindow));
  // What is left belongs to the program, which frees it when done.
  for (WORD value : seen) {
    HGLOBAL block = HandleFromValue<HGLOBAL>(value);
    if (!(GlobalFlags(block) & GMEM_INVALID_HANDLE)) GlobalFree(block);
  }
  CheckNoBlockLeft(first, NextHandle());
  return 0;
}
