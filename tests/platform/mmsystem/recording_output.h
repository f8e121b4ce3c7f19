// A sound output for tests: records every sound it is given, and can hold
// a sound "playing" (its writes block) until the test lets it go.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "mmsystem/output.h"

namespace zt::mm::testing {

struct RecordedSound {
  enum class End { kPlaying, kFinished, kAborted };
  Format format;
  std::vector<int16_t> samples;
  End end = End::kPlaying;
};

class Recorder : public std::enable_shared_from_this<Recorder> {
 public:
  // Outputs that record here. Each fails to open while `failOpen` is set.
  OutputFactory Factory();

  // Sounds opened from now on block after their first write until Release.
  void Hold() {
    std::lock_guard lock(m_);
    hold_ = true;
  }
  void Release() {
    std::lock_guard lock(m_);
    hold_ = false;
    cv_.notify_all();
  }
  void FailOpen(bool fail) {
    std::lock_guard lock(m_);
    failOpen_ = fail;
  }

  // Waits (10 s at most) until `done(sounds)` holds; returns whether it did.
  template <typename Pred>
  bool WaitFor(Pred done) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return done(sounds_); });
  }
  bool WaitEnded(size_t index) {
    return WaitFor([&](const auto& s) {
      return s.size() > index && s[index].end != RecordedSound::End::kPlaying;
    });
  }
  // Waits until sound `index` has written something and is held.
  bool WaitHeld(size_t index) {
    return WaitFor([&](const auto& s) { return s.size() > index && !s[index].samples.empty(); });
  }
  std::vector<RecordedSound> Sounds() {
    std::lock_guard lock(m_);
    return sounds_;
  }

 private:
  friend class RecordingOutput;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<RecordedSound> sounds_;
  bool hold_ = false;
  bool failOpen_ = false;
};

class RecordingOutput : public Output {
 public:
  explicit RecordingOutput(std::shared_ptr<Recorder> recorder) : r_(std::move(recorder)) {}

  bool Open(const Format& format) override {
    std::lock_guard lock(r_->m_);
    if (r_->failOpen_) return false;
    index_ = r_->sounds_.size();
    r_->sounds_.push_back({format, {}, RecordedSound::End::kPlaying});
    held_ = r_->hold_;
    channels_ = size_t(format.channels);
    r_->cv_.notify_all();
    return true;
  }
  bool Write(const int16_t* samples, size_t frames) override {
    std::unique_lock lock(r_->m_);
    auto& sound = r_->sounds_[index_];
    sound.samples.insert(sound.samples.end(), samples, samples + frames * channels_);
    r_->cv_.notify_all();
    r_->cv_.wait(lock, [&] { return !held_ || !r_->hold_ || interrupted_; });
    return true;
  }
  void Finish() override { End(RecordedSound::End::kFinished); }
  void Abort() override { End(RecordedSound::End::kAborted); }
  void Interrupt() override {
    std::lock_guard lock(r_->m_);
    interrupted_ = true;
    r_->cv_.notify_all();
  }

 private:
  void End(RecordedSound::End end) {
    std::lock_guard lock(r_->m_);
    r_->sounds_[index_].end = end;
    r_->cv_.notify_all();
  }
  std::shared_ptr<Recorder> r_;
  size_t index_ = 0;
  size_t channels_ = 1;
  bool held_ = false;
  bool interrupted_ = false;  // guarded by r_->m_
};

inline OutputFactory Recorder::Factory() {
  std::shared_ptr<Recorder> self = shared_from_this();
  return [self] { return std::make_unique<RecordingOutput>(self); };
}

}  // namespace zt::mm::testing
