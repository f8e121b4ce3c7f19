// The host desktop's menu entries for Program Manager's groups and items:
// $XDG_DATA_HOME/applications (entries), desktop-directories (folders),
// icons/hicolor/32x32/apps (icons), $XDG_CONFIG_HOME/menus/applications-
// merged (one menu file a folder) and autostart. Names are
// "zentraver-pm-" and hashes of the folder and title, so no name can make
// a path; only files carrying the marker are replaced or removed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "exec/exec_internal.h"
#include "gdi/dib.h"
#include "gdi/icon_file.h"
#include "kernel/host.h"
#include "png/png_writer.h"
#include "shell/desktop_format.h"
#include "winapi/kernel.h"
#include "winapi/shell.h"

namespace fs = std::filesystem;

namespace zt::shell {
namespace {

// Returned for null arguments and for names or words that a desktop file cannot carry.
constexpr int kBadName = 13;

// A relative value in the variable is ignored. With XDG_DATA_HOME unset and HOME=/home/u, DataHome
// gives /home/u/.local/share; without an absolute HOME the fallback hangs below the root
// directory.
fs::path Home(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return fs::path(home && home[0] == '/' ? home : "/") / fallback;
}

fs::path DataHome() {
  return Home("XDG_DATA_HOME", ".local/share");
}
fs::path ConfigHome() {
  return Home("XDG_CONFIG_HOME", ".config");
}

std::string FolderId(const std::string& folder) {
  return "zentraver-pm-" + NameHash(folder);
}
// The id starts with the folder's id and a dash, and RemoveDesktopFolder finds a folder's items by
// that prefix.
std::string ItemId(const std::string& folder, const std::string& title) {
  return FolderId(folder) + "-" + NameHash(title);
}
// The same string must stand in the item's Categories line and in the folder's menu file, or the
// item will not show up in the folder.
std::string Category(const std::string& folder) {
  return "X-ZentraverPM-" + NameHash(folder);
}

fs::path EntryPath(const std::string& id) {
  return DataHome() / "applications" / (id + ".desktop");
}
fs::path AutostartPath(const std::string& id) {
  return ConfigHome() / "autostart" / (id + ".desktop");
}
fs::path IconPath(const std::string& id) {
  return DataHome() / "icons" / "hicolor" / "32x32" / "apps" / (id + ".png");
}
fs::path DirectoryPath(const std::string& folder) {
  return DataHome() / "desktop-directories" / (FolderId(folder) + ".directory");
}
fs::path MenuPath(const std::string& folder) {
  return ConfigHome() / "menus" / "applications-merged" / (FolderId(folder) + ".menu");
}

// Ours: missing, or holding the marker.
bool Ours(const fs::path& path, const char* marker) {
  // symlink_status does not follow links, so a dangling link counts as present and any link is
  // refused below as not a regular file.
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return true;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return false;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str().find(marker) != std::string::npos;
}

// Writes a sibling file first and renames it over the target, so a reader finds the old text or
// the whole new one, and a failed write leaves the old file in place. An error from
// create_directories is not tested here; it shows when the sibling cannot be opened.
int WriteOurs(const fs::path& path, const std::string& text, const char* marker) {
  if (!Ours(path, marker)) return DOSERR_ACCESS_DENIED;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const fs::path fresh = path.string() + ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open, a failed write and a failed flush all leave the stream in error, so this one
    // test covers the three.
    if (!out.flush()) {
      fs::remove(fresh, error);
      return DOSERR_ACCESS_DENIED;
    }
  }
  fs::rename(fresh, path, error);
  if (error) fs::remove(fresh, error);
  return error ? DOSERR_ACCESS_DENIED : 0;
}

// Ours also says yes to a missing file, hence the separate test for existence. A failed removal is
// not reported.
void RemoveOurs(const fs::path& path, const char* marker) {
  std::error_code error;
  if (fs::exists(fs::symlink_status(path, error)) && Ours(path, marker)) fs::remove(path, error);
}

// The words that start `program` with this process's drive mapping. The
// removable disks A: and B: are left out: the disk an item was installed
// from is not in the drive when the user later starts it from the menu.
std::optional<std::vector<std::string>> ExecWords(const std::string& hostProgram,
                                                  const std::vector<std::string>& arguments) {
  // The mapping has to travel inside the command, since a program started from the menu does not
  // inherit this process's environment. With only ZT_DRIVE_C=/srv/c set, the words are env,
  // ZT_DRIVE_C=/srv/c, the program and its arguments. With no drive set, env is left out and the
  // program comes first.
  std::vector<std::string> words;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("ZT_DRIVE_") + letter;
    if (const char* value = std::getenv(name.c_str()); value && *value) {
      if (words.empty()) words.push_back("env");
      words.push_back(name + "=" + value);
    }
  }
  // After assignments, env would take a program path holding "=" for one.
  if (!words.empty() && hostProgram.find('=') != std::string::npos) return std::nullopt;
  words.push_back(hostProgram);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// Writes the icon; its name in the theme, or empty.
std::string WriteIcon(const std::string& id, const std::string& hostFile, unsigned index) {
  const std::vector<uint8_t> bytes = gdi::IconImageFromFile(hostFile, index);
  if (bytes.empty()) return {};
  const auto image = gdi::ParseDib(bytes.data(), bytes.size(), true);
  if (!image || image->width <= 0 || image->height <= 0) return {};
  std::vector<uint8_t> alpha = image->alpha;
  // An image without alpha starts fully opaque, then each pixel with a nonzero mask entry becomes
  // transparent. The loop stops at the shorter of the two arrays.
  if (alpha.empty()) {
    alpha.resize(image->pixels.size(), 255);
    for (size_t k = 0; k < image->mask.size() && k < alpha.size(); ++k)
      if (image->mask[k]) alpha[k] = 0;
  }
  const fs::path path = IconPath(id);
  if (!Ours(path, "")) return {};
  std::error_code fsError;
  fs::create_directories(path.parent_path(), fsError);
  std::string error;
  // A desktop entry names a theme icon by its file name without the extension, which is the id. On
  // failure the empty name makes DesktopEntryText leave out the Icon line, and the item is still
  // published.
  return WritePngWithAlpha(path.string(), image->width, image->height, image->pixels, alpha, error)
             ? id
             : std::string();
}

// The directory file is written before the menu file that refers to it by name. The menu itself is
// named by the id, while the folder's real title stands only in the directory file, where
// EntryString has escaped it.
int PublishFolder(const std::string& folder) {
  const auto directory = DirectoryEntryText(folder);
  if (!directory) return kBadName;
  if (int r = WriteOurs(DirectoryPath(folder), *directory, kEntryMarker)) return r;
  const std::string id = FolderId(folder);
  return WriteOurs(MenuPath(folder), MenuText(id, id + ".directory", Category(folder)),
                   kMenuMarker);
}

}  // namespace
}  // namespace zt::shell

using namespace zt::shell;

// Resolves the program, working directory and icon source to host paths, then tests everything it
// can before the first write. Files are then written in the order folder, icon, entry, autostart
// copy; a failure part way returns its code and leaves the earlier files in place.
int PublishDesktopItem(LPCSTR folder, LPCSTR title, LPCSTR commandLine, LPCSTR directory,
                       LPCSTR iconFile, UINT iconIndex, UINT flags) {
  if (!folder || !title || !commandLine) return kBadName;
  const auto line = zt::exec::SplitCommandLine(commandLine);
  std::string hostProgram;
  if (zt::exec::ResolveProgram(line.program, hostProgram) != 0 || hostProgram.empty())
    return DOSERR_FILE_NOT_FOUND;
  // Without a directory from the caller, the program starts in its own. A given directory that has
  // no host path is an error, unlike an icon file, which falls back to the program's icon.
  std::string workingDir = fs::path(hostProgram).parent_path().string();
  if (directory && *directory) {
    const auto host = zt::HostPathFromDos(directory);
    if (!host) return DOSERR_PATH_NOT_FOUND;
    workingDir = *host;
  }
  const auto words = ExecWords(hostProgram, line.arguments);
  if (!words) return kBadName;
  std::string iconHost = hostProgram;
  if (iconFile && *iconFile)
    if (const auto host = zt::HostPathFromDos(iconFile)) iconHost = *host;
  // An empty folder name puts the item outside any folder of ours: it gets a general category, and
  // no directory or menu file is written.
  const bool topLevel = folder[0] == '\0';
  const std::string id = ItemId(folder, title);
  ItemEntry item{title, *words, workingDir, {}, topLevel ? "Utility" : Category(folder)};
  // A trial run with the icon still empty, so that a bad name fails before anything is on disk.
  // The icon is the only field that changes later and it cannot cause nullopt, so the second call
  // may be dereferenced directly.
  if (!DesktopEntryText(item)) return kBadName;
  // Tested ahead of the folder files and the icon, so that a foreign entry under this name stops
  // the call before they are touched.
  if (!Ours(EntryPath(id), kEntryMarker)) return DOSERR_ACCESS_DENIED;
  if (!topLevel)
    if (int r = PublishFolder(folder)) return r;
  item.icon = WriteIcon(id, iconHost, iconIndex);
  const std::string text = *DesktopEntryText(item);
  if (int r = WriteOurs(EntryPath(id), text, kEntryMarker)) return r;
  if (flags & DESKTOP_AUTOSTART) return WriteOurs(AutostartPath(id), text, kEntryMarker);
  // Publishing an item again without the flag takes back the autostart copy of an earlier call.
  RemoveOurs(AutostartPath(id), kEntryMarker);
  return 0;
}

// An item that does not exist, or whose files are not ours, still gives 0.
int RemoveDesktopItem(LPCSTR folder, LPCSTR title) {
  if (!folder || !title) return kBadName;
  const std::string id = ItemId(folder, title);
  // Must be asked before the removal: afterwards the file is missing, and Ours would say yes even
  // for an entry that had never been there.
  const bool ours = Ours(EntryPath(id), kEntryMarker);
  RemoveOurs(EntryPath(id), kEntryMarker);
  RemoveOurs(AutostartPath(id), kEntryMarker);
  // The icon is judged by its entry, not by a marker of its own.
  if (ours) {
    std::error_code error;
    fs::remove(IconPath(id), error);
  }
  return 0;
}

int RemoveDesktopFolder(LPCSTR folder) {
  if (!folder) return kBadName;
  const std::string prefix = FolderId(folder) + "-";
  std::error_code error;
  for (const fs::path& dir : {DataHome() / "applications", ConfigHome() / "autostart"}) {
    // The paths are gathered first and removed afterwards, so the directory does not change under
    // the iterator.
    std::vector<fs::path> found;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
      const fs::path& path = it->path();
      // The prefix ends with the dash after a full 16-digit hash, so it cannot match part of
      // another folder's hash.
      if (path.filename().string().rfind(prefix, 0) == 0 && path.extension() == ".desktop")
        found.push_back(path);
    }
    // A directory that is missing simply gives no paths; that is not a failure of the call.
    error.clear();
    for (const fs::path& path : found) {
      const bool ours = Ours(path, kEntryMarker);
      RemoveOurs(path, kEntryMarker);
      if (ours) fs::remove(IconPath(path.stem().string()), error);
    }
  }
  RemoveOurs(DirectoryPath(folder), kEntryMarker);
  RemoveOurs(MenuPath(folder), kMenuMarker);
  return 0;
}
