// The resource compiler on malformed scripts: a script either compiles or
// is refused with a message naming the file and line; what compiles is
// written as a .RES image that the run-time reader takes back whole.
#include <cstdlib>
#include <string>

#include "diagnostics.h"
#include "rsrc/res_image.h"
#include "script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto result = zt::rc::CompileScriptText(text, "fuzz.rc", {});
    const std::vector<uint8_t> image = zt::rc::WriteResImage(result.resources);
    const auto entries = zt::rsrc::ParseResImage(image);
    if (!entries || entries->size() != result.resources.size()) std::abort();
  } catch (const zt::rc::CompileError&) {
    // refused, with its message
  }
  return 0;
}
