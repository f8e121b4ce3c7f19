// GetFileVersionInfoSize, GetFileVersionInfo and VerQueryValue: the
// version resource of a program file read from the file on disk.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "kernel/host.h"
#include "rsrc/file_resources.h"
#include "rsrc/version_info.h"
#include "winapi/ver.h"

namespace {

// The version resource's bytes, only when they parse as a block tree.
std::optional<std::vector<uint8_t>> VersionBytes(LPCSTR fileName) {
  if (fileName == nullptr) return std::nullopt;
  const auto host = zt::HostPathFromDos(fileName);
  if (!host) return std::nullopt;
  const auto file = zt::rsrc::ReadResourcesFromFile(*host);
  if (!file) return std::nullopt;
  const auto* entry = file->FindFirst(zt::rsrc::ResourceId::Number(16));
  if (!entry || entry->data.size() > 0xFFFF || !zt::rsrc::ParseVersionBlocks(entry->data))
    return std::nullopt;
  return std::vector<uint8_t>(entry->data.begin(), entry->data.end());
}

}  // namespace

DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle) {
  if (handle) *handle = 0;
  const auto bytes = VersionBytes(fileName);
  return bytes ? static_cast<DWORD>(bytes->size()) : 0;
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD length, void* data) {
  const auto bytes = VersionBytes(fileName);
  if (!bytes || data == nullptr || length < 4) return FALSE;
  const size_t copied = std::min<size_t>(length, bytes->size());
  std::memcpy(data, bytes->data(), copied);
  // A cut copy says so in its root's length, which bounds every later walk.
  auto* root = static_cast<uint8_t*>(data);
  const size_t rootLength = std::min<size_t>(copied, root[0] | (root[1] << 8));
  root[0] = static_cast<uint8_t>(rootLength & 0xFF);
  root[1] = static_cast<uint8_t>(rootLength >> 8);
  return TRUE;
}

BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* length) {
  if (block == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr)
    return FALSE;
  const auto* bytes = static_cast<const uint8_t*>(block);
  const std::span<const uint8_t> whole(bytes, static_cast<size_t>(bytes[0] | (bytes[1] << 8)));
  const auto value = zt::rsrc::FindVersionValue(whole, subBlock);
  if (!value || value->empty()) return FALSE;
  *buffer = const_cast<uint8_t*>(value->data());
  *length = static_cast<UINT>(value->size());
  return TRUE;
}
