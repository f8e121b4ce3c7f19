// Global memory: blocks named by small handle numbers (1-0xFFFF) so that a
// handle fits in 16 bits of an lParam. A block's storage moves only when it
// grows beyond what it has and is not locked.
#include <cstring>
#include <map>
#include <memory>

#include "winapi/kernel.h"

namespace {

constexpr UINT kMaxHandle = 0xFFFF;
constexpr UINT kMaxLockCount = 0xFF;

struct Block {
  std::unique_ptr<BYTE[]> data;
  DWORD size = 0;
  DWORD capacity = 0;
  UINT flags = 0;
  UINT locks = 0;
};

struct Heap {
  std::map<UINT, Block> blocks;
  UINT next = 1;
};

Heap& TheHeap() {
  static Heap heap;
  return heap;
}

Block* Find(HGLOBAL memory) {
  const auto value = HandleValue(memory);
  auto& blocks = TheHeap().blocks;
  const auto it = value <= kMaxHandle ? blocks.find(static_cast<UINT>(value)) : blocks.end();
  return it == blocks.end() ? nullptr : &it->second;
}

// The next free handle number, going round so that a freed handle is not
// handed out again at once; 0 at once when every number is in use.
UINT NewHandle() {
  Heap& heap = TheHeap();
  if (heap.blocks.size() >= kMaxHandle) {
    return 0;
  }
  for (UINT tries = 0; tries < kMaxHandle; ++tries) {
    const UINT candidate = heap.next;
    heap.next = heap.next == kMaxHandle ? 1 : heap.next + 1;
    if (heap.blocks.count(candidate) == 0) {
      return candidate;
    }
  }
  return 0;
}

bool Resize(Block& block, DWORD bytes, bool zeroInit) {
  if (bytes > block.capacity) {
    std::unique_ptr<BYTE[]> grown(new (std::nothrow) BYTE[bytes]);
    if (!grown) {
      return false;
    }
    std::memcpy(grown.get(), block.data.get(), block.size);
    block.data = std::move(grown);
    block.capacity = bytes;
  }
  if (bytes > block.size && zeroInit) {
    std::memset(block.data.get() + block.size, 0, bytes - block.size);
  }
  block.size = bytes;
  return true;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  const UINT handle = NewHandle();
  if (handle == 0) {
    return nullptr;
  }
  Block block;
  block.capacity = bytes == 0 ? 1 : bytes;
  block.data.reset(new (std::nothrow) BYTE[block.capacity]);
  if (!block.data) {
    return nullptr;
  }
  if ((flags & GMEM_ZEROINIT) != 0) {
    std::memset(block.data.get(), 0, block.capacity);
  }
  block.size = bytes;
  block.flags = flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE);
  TheHeap().blocks.emplace(handle, std::move(block));
  return HandleFromValue<HGLOBAL>(handle);
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, DWORD bytes, UINT flags) {
  Block* block = Find(memory);
  if (block == nullptr) {
    return nullptr;
  }
  if ((flags & GMEM_MODIFY) != 0) {
    block->flags = (block->flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE)) |
                   (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE));
    return memory;
  }
  // A fixed block keeps its address, and a moveable one keeps it while it
  // is locked, unless the caller allows the move with GMEM_MOVEABLE.
  const bool unlockedMoveable = (block->flags & GMEM_MOVEABLE) != 0 && block->locks == 0;
  const bool mayMove = unlockedMoveable || (flags & GMEM_MOVEABLE) != 0;
  if (bytes > block->capacity && !mayMove) {
    return nullptr;
  }
  return Resize(*block, bytes, (flags & GMEM_ZEROINIT) != 0) ? memory : nullptr;
}

LPVOID GlobalLock(HGLOBAL memory) {
  Block* block = Find(memory);
  if (block == nullptr) {
    return nullptr;
  }
  if ((block->flags & GMEM_MOVEABLE) != 0 && block->locks < kMaxLockCount) {
    ++block->locks;
  }
  return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Block* block = Find(memory);
  if (block == nullptr || block->locks == 0) {
    return FALSE;
  }
  --block->locks;
  return block->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  const auto value = HandleValue(memory);
  if (Find(memory) == nullptr) {
    return memory;
  }
  TheHeap().blocks.erase(static_cast<UINT>(value));
  return nullptr;
}

DWORD GlobalSize(HGLOBAL memory) {
  const Block* block = Find(memory);
  return block == nullptr ? 0 : block->size;
}

UINT GlobalFlags(HGLOBAL memory) {
  const Block* block = Find(memory);
  if (block == nullptr) {
    return GMEM_INVALID_HANDLE;
  }
  return (block->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE)) | (block->locks & GMEM_LOCKCOUNT);
}

HGLOBAL GlobalHandle(LPCVOID address) {
  for (const auto& [handle, block] : TheHeap().blocks) {
    if (block.data.get() == address) {
      return HandleFromValue<HGLOBAL>(handle);
    }
  }
  return nullptr;
}
