// ExtractIcon: an icon of another program's file.
#include "gdi/icon_file.h"

#include <cstdlib>
#include <optional>
#include <span>

#include "gdi/gdi_internal.h"
#include "kernel/host.h"
#include "rsrc/file_resources.h"
#include "winapi/resource.h"

namespace zt::gdi {
namespace {

// Built byte by byte, low byte first, so `p` needs no alignment: bytes 0x20, 0x01 give 0x0120.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The icon id of the group's entry nearest 32 x 32, deepest colour first.
std::optional<uint16_t> BestIconId(std::span<const uint8_t> group) {
  if (group.size() < 6) return std::nullopt;
  const size_t count = U16(group.data() + 4);
  // The whole table, 14 bytes an entry after a 6-byte header, must fit before any entry is read.
  if (count == 0 || 6 + count * 14 > group.size()) return std::nullopt;
  size_t best = 0;
  long bestScore = -1;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = group.data() + 6 + i * 14;
    // A width byte of 0 stands for 256, which a byte cannot hold.
    const int w = e[0] ? e[0] : 256;
    // A pixel of distance in width costs 100, so depth decides between equal widths: 32 wide at 4
    // bits scores 100004, at 32 bits 100032, while 48 wide at 32 bits gets 98432.
    const long score = 100000 - std::abs(w - 32) * 100 + U16(e + 6);
    if (score > bestScore) bestScore = score, best = i;
  }
  return U16(group.data() + 6 + best * 14 + 12);
}

}  // namespace

std::vector<uint8_t> IconImageFromFile(const std::string& hostPath, unsigned index) {
  const auto resources = rsrc::ReadResourcesFromFile(hostPath);
  if (!resources) return {};
  const auto groupType = rsrc::ResourceId::Number(14);
  unsigned seen = 0;
  for (const rsrc::ResourceEntry& entry : resources->Entries()) {
    // `seen` advances on icon groups alone, because the type test comes first and cuts the rest
    // short.
    if (!(entry.type == groupType) || seen++ != index) continue;
    const auto id = BestIconId(entry.data);
    if (!id) return {};
    // The group holds only the id; the picture is a resource of its own.
    const rsrc::ResourceEntry* image =
        resources->Find(rsrc::ResourceId::Number(3), rsrc::ResourceId::Number(*id));
    if (!image) return {};
    return {image->data.begin(), image->data.end()};
  }
  return {};
}

}  // namespace zt::gdi

HICON ExtractIcon(HINSTANCE, LPCSTR exeFileName, UINT index) {
  if (!exeFileName) return nullptr;
  const auto host = zt::HostPathFromDos(exeFileName);
  if (!host) return nullptr;
  const std::vector<uint8_t> image = zt::gdi::IconImageFromFile(*host, index);
  return image.empty() ? nullptr : zt::gdi::CreateIconFromImage(image.data(), image.size());
}
