// The journey of DDE blocks between programs (see dde_transfer.h).
//
// Ownership follows the protocol: a DATA block with fRelease passes to the
// receiver at once when no acknowledgement is asked, else on a positive
// one; a POKE block with fRelease and an ADVISE block pass on a positive
// acknowledgement; an EXECUTE block stays the client's and comes back in
// the server's acknowledgement, which the client frees. Whenever a block
// passes, the sender's USER frees its own block; whenever it does not, the
// receiver's USER frees the copy it made.
#include "user/dde_transfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "winapi/dde.h"
#include "winapi/kernel.h"

namespace zt::user {
namespace {

// The first byte of a DDE payload; a block's bytes follow kBlock.
constexpr uint8_t kNoBlock = 0;
constexpr uint8_t kBlock = 1;
constexpr uint8_t kReturned = 2;  // an ACK hands back the client's EXECUTE block

constexpr WORD kAckReq = 0x8000;
constexpr WORD kRelease = 0x2000;
constexpr WORD kPositive = 0x8000;
// Every DATA, POKE and ADVISE block starts with a flags and a format word.
constexpr DWORD kHeaderBytes = 4;

// A block of this program that went to a partner, waiting for the
// acknowledgement that decides its fate.
struct Lent {
  HWND local;
  SurfaceId partner;
  UINT message;
  WORD block;
  ATOM item;
};

// A block USER made here from a partner's, while the program does not own it.
struct Copy {
  HWND local;
  SurfaceId partner;
  UINT message;
  WORD block;
  WORD original;  // EXECUTE: the client's handle, for the ACK
  ATOM item;
  bool ownedOnPositive;  // a positive ACK gives it to the program
  bool awaitsAck;
};

// A copy the program came to own at once (DATA with fRelease and no
// fAckReq), until the program frees it.
struct Given {
  HWND local;
  SurfaceId partner;
  WORD block;
};

struct Books {
  std::vector<Lent> lent;
  std::vector<Copy> copies;
  std::vector<Given> given;
};

// What a partner window may leave in this program at a time (copies not yet
// acknowledged or freed); one more is refused. All partners together are
// bounded too, since a partner names itself.
constexpr size_t kMaxPendingBlocks = 64;
constexpr size_t kMaxPendingBytes = 1 << 20;
constexpr size_t kMaxPendingBlocksInAll = 1024;
constexpr size_t kMaxPendingBytesInAll = 16 << 20;

Books& TheBooks() {
  static Books books;
  return books;
}

HGLOBAL H(WORD value) {
  return HandleFromValue<HGLOBAL>(value);
}

bool CarriesBlockLow(UINT message) {
  return message == WM_DDE_DATA || message == WM_DDE_POKE || message == WM_DDE_ADVISE;
}

WORD BlockWord(UINT message, LPARAM lParam) {
  if (CarriesBlockLow(message)) return LOWORD(lParam);
  return message == WM_DDE_EXECUTE ? HIWORD(lParam) : 0;
}

// Whether the partner's program takes a block it got on a positive ACK.
bool PassesOnPositive(UINT message, WORD flags) {
  if (message == WM_DDE_DATA) return (flags & kRelease) && (flags & kAckReq);
  if (message == WM_DDE_POKE) return (flags & kRelease) != 0;
  return message == WM_DDE_ADVISE;
}

bool AwaitsAck(UINT message, WORD flags) {
  return message != WM_DDE_DATA || (flags & kAckReq);
}

// The block's bytes after the marker; false for a handle that is no block.
bool AppendBlock(WORD block, std::vector<uint8_t>& out) {
  if (GlobalFlags(H(block)) & GMEM_INVALID_HANDLE) return false;
  DWORD size = GlobalSize(H(block));
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(H(block)));
  if (!bytes) return false;
  out.insert(out.end(), bytes, bytes + size);
  GlobalUnlock(H(block));
  return true;
}

WORD FlagsOf(const uint8_t* bytes, size_t size) {
  return size >= 2 ? static_cast<WORD>(bytes[0] | bytes[1] << 8) : 0;
}

// A block of this process holding the bytes. A partner's block is trusted
// for nothing: it has at least the two header words of the record kinds
// that have them, and a NUL stands in the storage just past its end, so a
// text without one (a command, a data value) still ends inside memory.
WORD MakeBlock(UINT message, const uint8_t* bytes, size_t size) {
  DWORD room = static_cast<DWORD>(size);
  if (CarriesBlockLow(message)) room = std::max(room, kHeaderBytes);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, room + 1);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  if (!p) {
    GlobalFree(h);
    return 0;
  }
  if (size) std::memcpy(p, bytes, size);
  GlobalUnlock(h);
  GlobalReAlloc(h, room, 0);  // the size the partner sent; the storage stays
  return static_cast<WORD>(HandleValue(h));
}

template <typename T, typename Match>
typename std::vector<T>::iterator FindFirst(std::vector<T>& list, Match match) {
  return std::find_if(list.begin(), list.end(), match);
}

// The local program acknowledges a partner's EXECUTE: the copy it hands
// back, with lParam now naming the client's own block; 0 for another ACK.
WORD ReturnedCopy(const DdeOutgoing& out, StationMessage& m) {
  auto& copies = TheBooks().copies;
  WORD high = HIWORD(m.lParam);
  auto exec = FindFirst(copies, [&](const Copy& c) {
    return c.local == out.local && c.partner == out.partner && c.message == WM_DDE_EXECUTE &&
           c.block == high;
  });
  if (exec != copies.end()) {
    m.lParam = MAKELPARAM(LOWORD(m.lParam), exec->original);
    return exec->block;
  }
  return 0;
}

// The local program acknowledged a partner's DATA, POKE or ADVISE: the
// copy goes to the program or is freed.
void SettleAckedCopy(const DdeOutgoing& out, WORD status) {
  auto& copies = TheBooks().copies;
  auto it = FindFirst(copies, [&](const Copy& c) {
    return c.local == out.local && c.partner == out.partner && c.awaitsAck &&
           c.message != WM_DDE_EXECUTE && c.item == out.item;
  });
  if (it == copies.end()) return;
  if (!((status & kPositive) && it->ownedOnPositive)) GlobalFree(H(it->block));
  copies.erase(it);
}

void FreeCopy(WORD block) {
  GlobalFree(H(block));
  std::erase_if(TheBooks().copies, [&](const Copy& c) { return c.block == block; });
}

void FreeCopiesOf(HWND local, SurfaceId partner) {
  auto& copies = TheBooks().copies;
  std::erase_if(copies, [&](const Copy& c) {
    if (c.local != local || (partner && c.partner != partner)) return false;
    GlobalFree(H(c.block));
    return true;
  });
}

void ForgetLent(HWND local, SurfaceId partner) {
  std::erase_if(TheBooks().lent, [&](const Lent& l) {
    return l.local == local && (!partner || l.partner == partner);
  });
}

// The program keeps the blocks it was given; they just stop counting
// against the partner.
void ForgetGiven(HWND local, SurfaceId partner) {
  std::erase_if(TheBooks().given, [&](const Given& g) {
    return g.local == local && (!partner || g.partner == partner);
  });
}

// A partner's acknowledgement arrives: settles the block this program
// lent. Returns the lParam the program sees.
LPARAM ArriveAck(const StationMessage& m, HWND local, bool returned) {
  auto& lent = TheBooks().lent;
  auto partner = static_cast<SurfaceId>(m.wParam);
  WORD status = LOWORD(m.lParam);
  WORD high = HIWORD(m.lParam);
  if (returned) {
    // Only a command block this window really sent to that partner comes
    // back; anything else would make the program free a block of its own.
    auto it = FindFirst(lent, [&](const Lent& l) {
      return l.local == local && l.partner == partner && l.message == WM_DDE_EXECUTE &&
             l.block == high;
    });
    if (it == lent.end()) return MAKELPARAM(status, 0);
    lent.erase(it);
    return m.lParam;
  }
  auto it = FindFirst(lent, [&](const Lent& l) {
    return l.local == local && l.partner == partner && l.message != WM_DDE_EXECUTE &&
           l.item == high;
  });
  if (it != lent.end()) {
    if (status & kPositive) GlobalFree(H(it->block));  // the partner's program has it now
    lent.erase(it);
  }
  return m.lParam;
}

struct Pending {
  size_t blocks = 0;
  size_t bytes = 0;
  void Add(WORD block) {
    ++blocks;
    bytes += GlobalSize(H(block));
  }
};

// Whether another block of `size` bytes from the partner fits its bounds.
bool RoomFor(SurfaceId partner, size_t size) {
  Books& books = TheBooks();
  std::erase_if(books.given,
                [](const Given& g) { return GlobalFlags(H(g.block)) & GMEM_INVALID_HANDLE; });
  Pending mine, all;
  for (const Copy& c : books.copies) {
    all.Add(c.block);
    if (c.partner == partner) mine.Add(c.block);
  }
  for (const Given& g : books.given) {
    all.Add(g.block);
    if (g.partner == partner) mine.Add(g.block);
  }
  return mine.blocks < kMaxPendingBlocks && mine.bytes + size <= kMaxPendingBytes &&
         all.blocks < kMaxPendingBlocksInAll && all.bytes + size <= kMaxPendingBytesInAll;
}

// A block refused for want of room: the partner gets a negative ACK (which
// hands an EXECUTE block back to the client); DATA that wants none is
// dropped.
void Refuse(const StationMessage& m, HWND local, WORD flags) {
  Station* station = CurrentStation();
  if (!station || (m.message == WM_DDE_DATA && !(flags & kAckReq))) return;
  StationMessage ack;
  ack.target = static_cast<SurfaceId>(m.wParam);
  ack.source = static_cast<SurfaceId>(HandleValue(local));
  ack.message = WM_DDE_ACK;
  ack.wParam = HandleValue(local);
  ack.lParam = MAKELPARAM(0, HIWORD(m.lParam));
  ack.payload.assign(1, m.message == WM_DDE_EXECUTE ? kReturned : kNoBlock);
  station->Post(ack);
}

// The partner's block becomes one of this process, unless the partner has
// left too much here already (false: the message is not delivered).
bool ArriveBlock(const StationMessage& m, HWND local, LPARAM& lParam) {
  const uint8_t* bytes = m.payload.data() + 1;
  size_t size = m.payload.size() - 1;
  auto partner = static_cast<SurfaceId>(m.wParam);
  WORD flags = FlagsOf(bytes, size);
  if (!RoomFor(partner, size)) {
    Refuse(m, local, flags);
    return false;
  }
  WORD block = MakeBlock(m.message, bytes, size);
  WORD low = LOWORD(m.lParam), high = HIWORD(m.lParam);
  Books& books = TheBooks();
  if (m.message == WM_DDE_EXECUTE) {
    if (block) books.copies.push_back({local, partner, m.message, block, high, 0, false, true});
    lParam = MAKELPARAM(low, block);
    return true;
  }
  bool programOwns = m.message == WM_DDE_DATA && (flags & kRelease) && !(flags & kAckReq);
  if (block && programOwns) {
    books.given.push_back({local, partner, block});
  } else if (block) {
    books.copies.push_back({local, partner, m.message, block, 0, high,
                            PassesOnPositive(m.message, flags), AwaitsAck(m.message, flags)});
  }
  lParam = MAKELPARAM(block, high);
  return true;
}

}  // namespace

bool IsDdeMessage(UINT message) {
  return message >= WM_DDE_FIRST && message <= WM_DDE_LAST;
}

bool DdePrepare(StationMessage& m, DdeOutgoing& out) {
  out.message = m.message;
  out.local = HandleFromValue<HWND>(static_cast<uintptr_t>(m.wParam));
  out.partner = m.target;
  out.item = HIWORD(m.lParam);
  m.source = static_cast<SurfaceId>(m.wParam);
  m.payload.assign(1, kNoBlock);
  if (m.message == WM_DDE_ACK) {
    out.flags = LOWORD(m.lParam);  // the status
    out.returnedCopy = ReturnedCopy(out, m);
    if (out.returnedCopy) m.payload[0] = kReturned;
    return true;
  }
  WORD block = BlockWord(m.message, m.lParam);
  if (!block || !AppendBlock(block, m.payload)) {
    if (CarriesBlockLow(m.message)) m.lParam = MAKELPARAM(0, HIWORD(m.lParam));
    return true;
  }
  m.payload[0] = kBlock;
  out.block = block;
  out.flags = FlagsOf(m.payload.data() + 1, m.payload.size() - 1);
  return m.payload.size() <= kMaxStationPayload;
}

void DdeFinish(const DdeOutgoing& out, bool delivered) {
  // After a terminate nothing more comes for those copies, and a partner
  // that cannot be reached any more will not ask for them either.
  if (out.message == WM_DDE_TERMINATE) {
    FreeCopiesOf(out.local, out.partner);
    ForgetGiven(out.local, out.partner);
  }
  // The client frees the command block an ACK hands back; one that cannot
  // be reached any more (it died) never will, and its copy would stay here.
  if (out.message == WM_DDE_ACK && out.returnedCopy) {
    FreeCopy(out.returnedCopy);
    return;
  }
  if (!delivered) return;  // the program still owns what it tried to send
  Books& books = TheBooks();
  switch (out.message) {
    case WM_DDE_ACK: SettleAckedCopy(out, out.flags); return;
    case WM_DDE_TERMINATE: return;
    default: break;
  }
  if (!out.block) return;
  if (out.message == WM_DDE_DATA && (out.flags & kRelease) && !(out.flags & kAckReq)) {
    GlobalFree(H(out.block));  // the receiver owns its copy from now on
  } else if (out.message == WM_DDE_EXECUTE || PassesOnPositive(out.message, out.flags)) {
    books.lent.push_back({out.local, out.partner, out.message, out.block, out.item});
  }
}

bool DdeArrive(const StationMessage& m, HWND local, LPARAM& lParam) {
  uint8_t marker = m.payload.empty() ? kNoBlock : m.payload[0];
  lParam = static_cast<LPARAM>(m.lParam);
  switch (m.message) {
    case WM_DDE_ACK: lParam = ArriveAck(m, local, marker == kReturned); return true;
    case WM_DDE_TERMINATE:
      ForgetLent(local, static_cast<SurfaceId>(m.wParam));
      ForgetGiven(local, static_cast<SurfaceId>(m.wParam));
      return true;
    case WM_DDE_EXECUTE:
    case WM_DDE_DATA:
    case WM_DDE_POKE:
    case WM_DDE_ADVISE:
      if (marker == kBlock) return ArriveBlock(m, local, lParam);
      lParam = m.message == WM_DDE_EXECUTE ? MAKELPARAM(LOWORD(m.lParam), 0)
                                           : MAKELPARAM(0, HIWORD(m.lParam));
      return true;
    default: return true;
  }
}

void DdeForgetWindow(HWND local) {
  FreeCopiesOf(local, 0);
  ForgetLent(local, 0);
  ForgetGiven(local, 0);
}

}  // namespace zt::user
