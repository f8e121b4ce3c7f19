// Until the platform's start-up connects GDI to the program's resources,
// the program does it itself before start-up: LoadBitmap and LoadIcon
// then find the bitmaps and the icon linked into the program.
#include <span>

#include "gdi/gdi_internal.h"
#include "ruler/resource_glue.h"
#include "winapi.h"

namespace {

std::span<const uint8_t> ProgramResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResource(instance, name, type);
  if (!found) return {};
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
  if (!bytes) return {};
  return {bytes, SizeofResource(instance, found)};
}

}  // namespace

void ConnectProgramResources() { zt::gdi::SetResourceLoader(&ProgramResource); }
