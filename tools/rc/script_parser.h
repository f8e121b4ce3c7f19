// Compiles a resource script into resources.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "resource_model.h"

namespace zt::rc {

struct CompileResult {
  std::vector<Resource> resources;
  std::vector<std::filesystem::path> dependencies;  // every file read
};

// Throws CompileError, whose message names the file and line at fault.
CompileResult CompileScript(const std::filesystem::path& script,
                            const std::vector<std::filesystem::path>& includeDirs);
// The same for a script held in memory and named `name` in messages;
// files it names are looked for beside `name` and along `includeDirs`.
CompileResult CompileScriptText(const std::string& text, const std::string& name,
                                const std::vector<std::filesystem::path>& includeDirs);

}  // namespace zt::rc
