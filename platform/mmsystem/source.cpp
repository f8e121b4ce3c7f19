#include "source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "sndfile_library.h"

namespace zt::mm {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
// A wave image larger than this is taken for a bad pointer's garbage.
constexpr uint32_t kMaxImageBytes = 64u << 20;

// Only wave files are sounds; libsndfile would open other formats too.
bool IsPlayable(const SF_INFO& info) {
  int major = info.format & SF_FORMAT_TYPEMASK;
  return (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) && info.frames > 0 &&
         info.channels >= 1 && info.channels <= kMaxChannels && info.samplerate >= kMinRate &&
         info.samplerate <= kMaxRate;
}

// The bytes of an in-memory image, read through libsndfile's virtual I/O.
// Owned by the source that reads it, so it outlives the SNDFILE.
struct MemoryFile {
  std::vector<unsigned char> bytes;
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : MemLength(user);
  sf_count_t to = base + offset;
  if (to < 0 || to > MemLength(user)) return -1;
  m->pos = to;
  return to;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t n = std::min(count, MemLength(user) - m->pos);
  if (n <= 0) return 0;
  std::memcpy(ptr, m->bytes.data() + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t MemTell(void* user) {
  return static_cast<MemoryFile*>(user)->pos;
}

// A wave file being decoded; it keeps libsndfile open while it lives. An
// image read from memory comes with its bytes, which must outlive the
// SNDFILE: the destructor's body closes the file before the members go.
class SndfileSource : public Source {
 public:
  // The caller's use of the library is still held while this one starts.
  SndfileSource(SNDFILE* file, const SF_INFO& info, std::unique_ptr<MemoryFile> memory = nullptr)
      : file_(file), info_(info), memory_(std::move(memory)) {}
  ~SndfileSource() override { sndfile_->close(file_); }
  SndfileSource(const SndfileSource&) = delete;
  SndfileSource& operator=(const SndfileSource&) = delete;

  Format format() const override { return {info_.samplerate, info_.channels}; }
  size_t Read(int16_t* samples, size_t frames) override {
    sf_count_t got = sndfile_->readf_short(file_, samples, static_cast<sf_count_t>(frames));
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
  bool Rewind() override { return sndfile_->seek(file_, 0, SEEK_SET) == 0; }

 private:
  SndfileUse sndfile_{Sndfile()};  // first in, last out: after the close
  SNDFILE* file_;
  SF_INFO info_;
  std::unique_ptr<MemoryFile> memory_;
};

class ToneSource : public Source {
 public:
  ToneSource() {
    constexpr int kFrames = kRate * 150 / 1000;  // 150 ms
    constexpr int kEdge = kRate * 8 / 1000;      // 8 ms fade in and out
    samples_.resize(kFrames);
    for (int i = 0; i < kFrames; ++i) {
      double gain = std::min({1.0, double(i) / kEdge, double(kFrames - 1 - i) / kEdge});
      double phase = 2.0 * std::numbers::pi * 880.0 * i / kRate;
      samples_[i] = static_cast<int16_t>(9000.0 * gain * std::sin(phase));
    }
  }
  Format format() const override { return {kRate, 1}; }
  size_t Read(int16_t* samples, size_t frames) override {
    size_t n = std::min(frames, samples_.size() - pos_);
    std::memcpy(samples, samples_.data() + pos_, n * sizeof(int16_t));
    pos_ += n;
    return n;
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }

 private:
  static constexpr int kRate = 22050;
  std::vector<int16_t> samples_;
  size_t pos_ = 0;
};

uint32_t LittleEndian32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

std::unique_ptr<Source> OpenWaveFile(const std::string& hostPath) {
  SndfileUse sndfile(Sndfile());
  if (!sndfile) return nullptr;
  SF_INFO info{};
  SNDFILE* file = sndfile->open(hostPath.c_str(), SFM_READ, &info);
  if (!file) return nullptr;
  if (!IsPlayable(info)) {
    sndfile->close(file);
    return nullptr;
  }
  return std::make_unique<SndfileSource>(file, info);
}

std::unique_ptr<Source> OpenWaveImage(const void* image) {
  // The image's length is in its RIFF header: 8 bytes plus the chunk size.
  const auto* p = static_cast<const unsigned char*>(image);
  if (std::memcmp(p, "RIFF", 4) != 0) return nullptr;
  uint32_t chunk = LittleEndian32(p + 4);
  if (chunk < 4 || chunk > kMaxImageBytes) return nullptr;
  SndfileUse sndfile(Sndfile());
  if (!sndfile) return nullptr;
  auto memory = std::make_unique<MemoryFile>();
  memory->bytes.assign(p, p + 8 + chunk);
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* file = sndfile->open_virtual(&io, SFM_READ, &info, memory.get());
  if (!file) return nullptr;
  if (!IsPlayable(info)) {
    sndfile->close(file);
    return nullptr;
  }
  return std::make_unique<SndfileSource>(file, info, std::move(memory));
}

std::unique_ptr<Source> MakeBeepTone() {
  return std::make_unique<ToneSource>();
}

}  // namespace zt::mm
