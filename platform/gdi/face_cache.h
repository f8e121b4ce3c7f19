// Faces resolved in earlier runs, kept in a small file so that a program
// started again finds its fonts without starting fontconfig (which parses
// its whole configuration first). The file is keyed by the state
// fontconfig's answers depend on: its configuration files and cache
// directories, the font directories two levels down, and the environment
// it reads. When any of them changed, the file's faces are not used; a face
// whose font file changed is not used either.
//
// The file is $ZT_FACE_CACHE if that is set (empty: no file at all), else
// faces in the program's folder of $XDG_CACHE_HOME (or ~/.cache).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "gdi/font_match.h"

namespace zt::gdi {

// A face found for a request, with the font file's size and time as they
// were then.
struct CachedFace {
  FaceMatch match;
  long long fileSize = 0;
  long long fileTime = 0;  // modification time, ns
};
using FaceTable = std::map<std::string, CachedFace>;

// The text of the file and back. Parsing takes the faces of a file made
// for `state` and nothing of any other; damaged lines are left out.
std::string FormatFaceCache(const std::string& state, const FaceTable& faces);
FaceTable ParseFaceCache(std::string_view text, const std::string& state);

// A digest of what fontconfig's matches depend on now.
std::string FontconfigState();

// The face kept for `request` whose font file is still as it was.
std::optional<FaceMatch> CachedFaceFor(const std::string& request);
// Keeps a face fontconfig found and writes the file again.
void KeepFace(const std::string& request, const FaceMatch& match);
// Whether there is a cache file to keep faces in.
bool FaceCacheInUse();
// Forgets what was read, so the next use reads the file again (tests).
void ForgetFaceCache();

}  // namespace zt::gdi
