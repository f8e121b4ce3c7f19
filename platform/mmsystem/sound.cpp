// sndPlaySound, waveOutGetNumDevs and the beeps, over the one player.
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "alsa_library.h"
#include "kernel/host.h"
#include "mm_testing.h"
#include "mmsystem/host.h"
#include "player.h"
#include "sndfile_library.h"
#include "winapi/kernel.h"
#include "winapi/mmsystem.h"
#include "winapi/user.h"

namespace zt::mm {
namespace {

// The player lives until exit; its thread is joined before the sound
// libraries close.
struct Module {
  Player player{MakeAlsaOutput};
  std::mutex m;
  bool testOutput = false;
  std::function<void()> bell;
  ~Module() {
    player.Shutdown();
    CloseSoundLibraries();
  }
};

Module& TheModule() {
  static Module module;
  return module;
}

std::string Trim(std::string s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// The file of a [sounds] entry of WIN.INI ("file,description"), or empty.
std::string SoundsEntryFile(const char* key) {
  char value[256] = "";
  GetProfileString("sounds", key, "", value, sizeof value);
  std::string entry = value;
  return Trim(entry.substr(0, entry.find(',')));
}

// A wave file by DOS name. A name without a directory is searched for the
// way OpenFile searches (current directory, Windows directory, system
// directory, PATH).
std::unique_ptr<Source> OpenWaveByDosName(const std::string& dosName) {
  if (dosName.empty()) return nullptr;
  OFSTRUCT ofs{};
  if (OpenFile(dosName.c_str(), &ofs, OF_EXIST) == HFILE_ERROR) return nullptr;
  std::optional<std::string> host = HostPathFromDos(ofs.szPathName);
  return host ? OpenWaveFile(*host) : nullptr;
}

// A [sounds] entry name or else a file name, as sndPlaySound takes it.
std::unique_ptr<Source> OpenNamedSound(const char* name) {
  std::string file = SoundsEntryFile(name);
  if (!file.empty()) {
    if (auto source = OpenWaveByDosName(file)) return source;
  }
  return OpenWaveByDosName(name);
}

Player::Start StartMode(UINT flags) {
  return (flags & SND_NOSTOP) ? Player::Start::kUnlessPlaying : Player::Start::kCutOff;
}

Player::Result PlaySource(std::unique_ptr<Source> source, UINT flags) {
  // Looping only makes sense in the background: a looping sound played
  // synchronously would never return.
  bool background = (flags & (SND_ASYNC | SND_LOOP)) != 0;
  return TheModule().player.Play(std::move(source), StartMode(flags), (flags & SND_LOOP) != 0,
                                 !background);
}

// The sound played when the one asked for cannot be: the SystemDefault
// entry of [sounds], or else the default beep.
void PlayDefaultSound(UINT flags) {
  auto source = OpenWaveByDosName(SoundsEntryFile("SystemDefault"));
  if (source && PlaySource(std::move(source), flags & ~UINT(SND_LOOP)) == Player::Result::kStarted)
    return;
  DefaultBeep();
}

const char* BeepEntryName(UINT mbType) {
  switch (mbType & MB_ICONMASK) {
    case MB_ICONHAND: return "SystemHand";
    case MB_ICONQUESTION: return "SystemQuestion";
    case MB_ICONEXCLAMATION: return "SystemExclamation";
    case MB_ICONASTERISK: return "SystemAsterisk";
    default: return "SystemDefault";
  }
}

}  // namespace

void SetDefaultBeep(std::function<void()> beep) {
  Module& module = TheModule();
  std::lock_guard lock(module.m);
  module.bell = std::move(beep);
}

void DefaultBeep() {
  Module& module = TheModule();
  std::function<void()> bell;
  {
    std::lock_guard lock(module.m);
    bell = module.bell;
  }
  if (bell) {
    bell();
  } else {
    module.player.Play(MakeBeepTone(), Player::Start::kCutOff, false, false);
  }
}

void PlayMessageBeep(UINT mbType) {
  // 0xFFFFFFFF asks for the plain beep, never a wave file.
  if (mbType != 0xFFFFFFFFu) {
    auto source = OpenWaveByDosName(SoundsEntryFile(BeepEntryName(mbType)));
    if (source && PlaySource(std::move(source), SND_ASYNC) == Player::Result::kStarted) return;
  }
  DefaultBeep();
}

namespace testing {

void SetOutputFactory(OutputFactory factory) {
  Module& module = TheModule();
  {
    std::lock_guard lock(module.m);
    module.testOutput = static_cast<bool>(factory);
  }
  module.player.SetFactory(factory ? std::move(factory) : OutputFactory(MakeAlsaOutput));
}

bool SoundPlaying() {
  return TheModule().player.Busy();
}

void WaitUntilQuiet() {
  TheModule().player.WaitIdle();
}

bool AlsaOpen() {
  return Alsa().IsOpen();
}
bool SndfileOpen() {
  return Sndfile().IsOpen();
}

}  // namespace testing
}  // namespace zt::mm

UINT waveOutGetNumDevs() {
  zt::mm::Module& module = zt::mm::TheModule();
  {
    std::lock_guard lock(module.m);
    if (module.testOutput) return 1;
  }
  return zt::mm::CountAlsaPlaybackDevices();
}

BOOL sndPlaySound(LPCSTR name, UINT flags) {
  using zt::mm::Player;
  zt::mm::Module& module = zt::mm::TheModule();
  if (!name) {
    module.player.Stop();
    return TRUE;
  }
  if ((flags & SND_NOSTOP) && module.player.Busy()) return FALSE;
  auto source = (flags & SND_MEMORY) ? zt::mm::OpenWaveImage(name) : zt::mm::OpenNamedSound(name);
  Player::Result result = Player::Result::kFailed;
  if (source) result = zt::mm::PlaySource(std::move(source), flags);
  if (result == Player::Result::kStarted) return TRUE;
  if (result == Player::Result::kFailed && !(flags & SND_NODEFAULT))
    zt::mm::PlayDefaultSound(flags & ~UINT(SND_NOSTOP));
  return FALSE;
}
