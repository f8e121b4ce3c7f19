// The face cache file as another process or a damaged disk may leave it:
// whatever it holds, the faces read back are the ones written again.
#include <cstdlib>
#include <string>
#include <string_view>

#include "gdi/face_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zt::gdi::FaceTable faces = zt::gdi::ParseFaceCache(text, "s");
  const zt::gdi::FaceTable again =
      zt::gdi::ParseFaceCache(zt::gdi::FormatFaceCache("s", faces), "s");
  if (again.size() != faces.size()) std::abort();
  for (const auto& [request, face] : faces) {
    auto it = again.find(request);
    if (it == again.end() || it->second.match.file != face.match.file ||
        it->second.fileTime != face.fileTime || it->second.match.weight != face.match.weight)
      std::abort();
  }
  return 0;
}
