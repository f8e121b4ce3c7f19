// Compiling script text in the tests and reading the result back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rsrc/dialog_template.h"
#include "rsrc/res_image.h"
#include "script_parser.h"

// The compiled .RES image of `script` (named test.rc in `dir`).
std::vector<uint8_t> CompileToImage(const std::string& script, const std::filesystem::path& dir,
                                    const std::vector<std::filesystem::path>& includeDirs = {});

// The message of the CompileError that `script` raises, or "" if none.
std::string CompileErrorOf(const std::string& script, const std::filesystem::path& dir);

// The dialog `name` of a compiled image.
std::optional<zt::rsrc::DialogTemplate> DialogOf(const std::vector<uint8_t>& image,
                                                 const std::string& name);

// Writes `bytes` to `path`.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A small valid .BMP and .ICO (4 bits per pixel) of the given size.
std::string BitmapFile(int width, int height);
std::string IconFile(int width, int height);
