// Whole host files written and read in one call, byte for byte.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zt::test {

// Replaces the file with `bytes`, making the folders on its way.
void WriteHostFile(const std::filesystem::path& path, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadHostFile(const std::filesystem::path& path);

}  // namespace zt::test
