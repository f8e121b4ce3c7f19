// The help compiler.
//   zt_helpc SOURCE HELPFILE GUIDE   compiles the source into the help
//                                    file and the Markdown user's guide
//   zt_helpc --check SOURCE GUIDE    ends with 1 when GUIDE is not what
//                                    the source makes
// Errors go to the standard error output, one a line.
#include <cstdio>
#include <fstream>
#include <string>

#include "help_format.h"
#include "help_source.h"

namespace {

bool ReadText(const char* path, std::string& text) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteBytes(const char* path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

bool Compile(const char* sourcePath, help::File& file) {
  std::string source;
  if (!ReadText(sourcePath, source)) {
    std::fprintf(stderr, "%s: cannot be read\n", sourcePath);
    return false;
  }
  std::vector<std::string> errors;
  if (help::ParseSource(source, file, errors)) return true;
  for (const std::string& error : errors)
    std::fprintf(stderr, "%s: %s\n", sourcePath, error.c_str());
  return false;
}

int Check(const char* sourcePath, const char* guidePath) {
  help::File file;
  if (!Compile(sourcePath, file)) return 2;
  std::string guide;
  if (ReadText(guidePath, guide) && guide == help::MarkdownOf(file)) return 0;
  std::fprintf(stderr, "%s is not what %s makes: build the help to make it again\n", guidePath,
               sourcePath);
  return 1;
}

int Build(const char* sourcePath, const char* helpPath, const char* guidePath) {
  help::File file;
  if (!Compile(sourcePath, file)) return 2;
  std::vector<uint8_t> bytes = help::WriteFile(file);
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: too large for a help file\n", sourcePath);
    return 2;
  }
  const std::string guide = help::MarkdownOf(file);
  if (!WriteBytes(helpPath, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "%s: cannot be written\n", helpPath);
    return 2;
  }
  if (!WriteBytes(guidePath, guide.data(), guide.size())) {
    std::fprintf(stderr, "%s: cannot be written\n", guidePath);
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--check") return Check(argv[2], argv[3]);
  if (argc == 4) return Build(argv[1], argv[2], argv[3]);
  std::fprintf(stderr, "usage: zt_helpc SOURCE HELPFILE GUIDE | zt_helpc --check SOURCE GUIDE\n");
  return 2;
}
