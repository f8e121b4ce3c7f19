// FindResource, LoadResource, LockResource, SizeofResource, FreeResource
// and LoadString over the program's own resources. A found resource's
// handle is its index + 1; a loaded one's is kFirstResourceHandle + index.
// The data never moves: loading only counts, so that a handle used after
// its last FreeResource is refused.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "rsrc/program_resources.h"
#include "winapi/resource.h"

namespace {

using zt::rsrc::kFirstResourceHandle;
using zt::rsrc::ProgramResources;
using zt::rsrc::ResourceEntry;
using zt::rsrc::ResourceId;

// Guards the load counts. The entries do not change once ProgramResources has built them, so
// reading them needs no lock.
std::mutex& LoadCountLock() {
  static std::mutex lock;
  return lock;
}

// One count per entry, sized on first use. Callers hold LoadCountLock() while they read or change
// a count.
std::vector<unsigned>& LoadCounts() {
  static std::vector<unsigned> counts(ProgramResources().size(), 0);
  return counts;
}

const ResourceEntry* FoundEntry(HRSRC resource, size_t* index) {
  uintptr_t value = reinterpret_cast<uintptr_t>(resource);
  auto entries = ProgramResources();
  // Handle 0 stays free to mean not found, so with three entries the valid values are 1 to 3.
  if (value == 0 || value > entries.size()) return nullptr;
  if (index) *index = value - 1;
  return &entries[value - 1];
}

// The index of a loaded resource that has not been freed.
bool LoadedIndex(HGLOBAL resource, size_t& index) {
  // The caller must hold LoadCountLock(), because the last step reads a count. The lower bound is
  // tested first so that the subtraction cannot wrap.
  uintptr_t value = HandleValue(resource);
  if (value < kFirstResourceHandle || value - kFirstResourceHandle >= ProgramResources().size())
    return false;
  index = value - kFirstResourceHandle;
  return LoadCounts()[index] > 0;
}

}  // namespace

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type) {
  auto nameId = ResourceId::FromArgument(name);
  auto typeId = ResourceId::FromArgument(type);
  if (!nameId || !typeId) return nullptr;
  auto entries = ProgramResources();
  const ResourceEntry* entry = zt::rsrc::FindEntry(entries, *typeId, *nameId);
  if (!entry) return nullptr;
  // The handle comes from the entry's distance to the start of the list, so the entry must point
  // into the list itself, not into a copy.
  return reinterpret_cast<HRSRC>(static_cast<uintptr_t>(entry - entries.data() + 1));
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  size_t index = 0;
  if (!FoundEntry(resource, &index)) return nullptr;
  std::lock_guard guard(LoadCountLock());
  // Loading the same resource again returns the same handle and raises its count, so each load
  // needs its own FreeResource before the handle is refused.
  ++LoadCounts()[index];
  return reinterpret_cast<HGLOBAL>(kFirstResourceHandle + index);
}

LPVOID LockResource(HGLOBAL resource) {
  std::lock_guard guard(LoadCountLock());
  size_t index = 0;
  if (!LoadedIndex(resource, index)) return nullptr;
  // The cast only satisfies the return type. The pointer leads to the program's own const bytes,
  // not to a copy for the caller.
  return const_cast<uint8_t*>(ProgramResources()[index].data.data());
}

// Releases nothing; the result only tells whether the handle is still loaded.
BOOL UnlockResource(HGLOBAL resource) {
  std::lock_guard guard(LoadCountLock());
  size_t index = 0;
  return LoadedIndex(resource, index) ? TRUE : FALSE;
}

BOOL FreeResource(HGLOBAL resource) {
  std::lock_guard guard(LoadCountLock());
  size_t index = 0;
  // The result is inverted: FALSE reports a successful release and TRUE a refused handle. Refusing
  // a count of zero also keeps the decrement from wrapping.
  if (!LoadedIndex(resource, index)) return TRUE;
  --LoadCounts()[index];
  return FALSE;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  const ResourceEntry* entry = FoundEntry(resource, nullptr);
  return entry ? static_cast<DWORD>(entry->data.size()) : 0;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  auto text = zt::rsrc::FindString(ProgramResources(), id);
  if (!text) {
    buffer[0] = '\0';
    return 0;
  }
  // Stored strings have no terminator, so room is kept for one: a 5-byte buffer takes at most 4
  // characters. The returned count leaves the terminator out.
  size_t count = std::min(text->size(), static_cast<size_t>(bufferMax - 1));
  std::memcpy(buffer, text->data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}
