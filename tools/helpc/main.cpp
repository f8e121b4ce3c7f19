// The help compiler.
//   zt_helpc [--pictures DIR] SOURCE HELPFILE GUIDE
//       compiles the source into the help file and the Markdown user's
//       guide; the guide's pictures go beside it, in GUIDE's folder under
//       "user-guide/"
//   zt_helpc [--pictures DIR] --check SOURCE GUIDE
//       ends with 1 when GUIDE or a picture beside it is not what the
//       source makes
// The source's pictures are the text pictures DIR/<name>.txt (without
// --pictures, the source's own folder). Errors go to the standard error
// output, one a line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "help_format.h"
#include "help_source.h"
#include "picture_files.h"

namespace {

// Names the folder in the guide's links as well as on disk, so the links lead to the files that
// WritePictures makes.
constexpr char kPictureFolder[] = "user-guide";

// Appends to the text, so callers pass an empty string. Binary mode keeps line ends as they are,
// which the exact comparison in Check relies on.
bool ReadText(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  // Tells a read error from the end of the file, and has to be asked before the file is closed.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// Replaces the old contents. A failed open shows in the result too, since writing to a failed
// stream does nothing.
bool WriteBytes(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// Prints the errors itself, each with the source's path before it, so callers only turn false into
// an exit code.
bool Compile(const std::string& sourcePath, const std::string& pictureDir, help::File& file) {
  std::string source;
  if (!ReadText(sourcePath, source)) {
    std::fprintf(stderr, "%s: cannot be read\n", sourcePath.c_str());
    return false;
  }
  std::vector<std::string> errors;
  // Ties the picture folder to the loader, as the parser knows pictures by name only.
  auto load = [&](const std::string& name, help::Picture& picture, std::string& error) {
    return help::LoadTextPicture(pictureDir, name, picture, error);
  };
  if (help::ParseSource(source, file, errors, load)) return true;
  for (const std::string& error : errors)
    std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), error.c_str());
  return false;
}

// For the guide docs/guide.md and a picture named strip this gives docs/user-guide/strip.png.
// Check and WritePictures both use it, so they look at the same files.
std::string PicturePath(const std::string& guidePath, const help::Picture& picture) {
  const std::filesystem::path folder =
      std::filesystem::path(guidePath).parent_path() / kPictureFolder;
  return (folder / help::PictureFileName(picture)).string();
}

// Makes the guide and pictures in memory and compares them with the files, writing nothing.
// Returns 2 when the source does not compile and 1 when something differs.
int Check(const std::string& sourcePath, const std::string& pictureDir,
          const std::string& guidePath) {
  help::File file;
  if (!Compile(sourcePath, pictureDir, file)) return 2;
  std::string guide;
  bool same = ReadText(guidePath, guide) && guide == help::MarkdownOf(file, kPictureFolder);
  for (const help::Picture& picture : file.pictures) {
    std::string bytes;
    const std::vector<uint8_t> made = help::EncodePng(picture);
    // Compared byte for byte, so a change in how the PNG is encoded counts as a difference even
    // when the pixels are equal. After the first difference no more files are read.
    same = same && ReadText(PicturePath(guidePath, picture), bytes) &&
           bytes == std::string(made.begin(), made.end());
  }
  if (same) return 0;
  std::fprintf(stderr, "%s or its pictures are not what %s makes: build the help to make them\n",
               guidePath.c_str(), sourcePath.c_str());
  return 1;
}

bool WritePictures(const help::File& file, const std::string& guidePath) {
  std::error_code ignored;
  // The error is ignored because a missing folder shows up below as a picture that cannot be
  // written.
  std::filesystem::create_directories(
      std::filesystem::path(guidePath).parent_path() / kPictureFolder, ignored);
  for (const help::Picture& picture : file.pictures) {
    const std::vector<uint8_t> png = help::EncodePng(picture);
    const std::string path = PicturePath(guidePath, picture);
    // No bytes means that the encoder failed; it is reported like a failed write.
    if (png.empty() || !WriteBytes(path, png.data(), png.size())) {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return false;
    }
  }
  return true;
}

// Compiles the source and makes the help file and guide in memory before writing, so a source
// error leaves the old files alone. A failure further on does not take back files already written.
int Build(const std::string& sourcePath, const std::string& pictureDir, const std::string& helpPath,
          const std::string& guidePath) {
  help::File file;
  if (!Compile(sourcePath, pictureDir, file)) return 2;
  std::vector<uint8_t> bytes = help::WriteFile(file);
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: too large for a help file\n", sourcePath.c_str());
    return 2;
  }
  const std::string guide = help::MarkdownOf(file, kPictureFolder);
  if (!WriteBytes(helpPath, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "%s: cannot be written\n", helpPath.c_str());
    return 2;
  }
  if (!WriteBytes(guidePath, guide.data(), guide.size())) {
    std::fprintf(stderr, "%s: cannot be written\n", guidePath.c_str());
    return 2;
  }
  return WritePictures(file, guidePath) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string pictureDir;
  if (args.size() >= 2 && args[0] == "--pictures") {
    pictureDir = args[1];
    // Removing the option lets the tests below count the same positions with and without it.
    args.erase(args.begin(), args.begin() + 2);
  }
  auto folderOf = [&](const std::string& source) {
    return pictureDir.empty() ? std::filesystem::path(source).parent_path().string() : pictureDir;
  };
  // Has to come before the plain form, which also has three arguments and would take "--check" for
  // the source.
  if (args.size() == 3 && args[0] == "--check") return Check(args[1], folderOf(args[1]), args[2]);
  if (args.size() == 3) return Build(args[0], folderOf(args[0]), args[1], args[2]);
  std::fprintf(stderr,
               "usage: zt_helpc [--pictures DIR] SOURCE HELPFILE GUIDE | "
               "zt_helpc [--pictures DIR] --check SOURCE GUIDE\n");
  return 2;
}
