// The resources linked into the running program, and the handles the
// interface hands out for them.
#pragma once

#include <span>

#include "rsrc/res_image.h"
#include "winapi/types.h"

namespace zt::rsrc {

// Every resource of the program's zt_rsrc section; empty when the program
// carries none.
std::span<const ResourceEntry> ProgramResources();

// Loaded-resource handles (from LoadResource) take values from
// kFirstResourceHandle on, so that other handle tables can tell them apart.
inline constexpr uintptr_t kFirstResourceHandle = 0x7F000001;
bool IsResourceHandle(HGLOBAL handle);

}  // namespace zt::rsrc
