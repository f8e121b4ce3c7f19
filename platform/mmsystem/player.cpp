#include "player.h"

#include <vector>

namespace zt::mm {
namespace {
// Frames per write: about 20 ms at common rates, so a stop is noticed fast.
constexpr size_t kChunkFrames = 512;
}  // namespace

Player::Player(OutputFactory factory) : factory_(std::move(factory)) {}

Player::~Player() {
  Shutdown();
}

void Player::Shutdown() {
  {
    std::unique_lock lock(m_);
    quit_ = true;
    pending_.reset();
    stop_ = true;
    if (current_) current_->Interrupt();
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

Player::Result Player::Play(std::unique_ptr<Source> source, Start start, bool loop, bool wait) {
  std::lock_guard call(calls_);
  std::unique_lock lock(m_);
  if (quit_) return Result::kFailed;
  if (start == Start::kUnlessPlaying && (playing_ || pending_)) return Result::kRefused;
  StopLocked(lock);
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  uint64_t id = ++nextId_;
  pending_ = std::make_unique<Job>(Job{std::move(source), loop, id});
  cv_.notify_all();
  cv_.wait(lock, [&] { return openedId_ >= id || quit_; });
  if (openedId_ < id) return Result::kFailed;
  if (!openedOk_) {
    // The worker still holds the job until it has let it go; wait for
    // that, so a failed sound never counts as playing (Busy, and a
    // following kUnlessPlaying, would otherwise see it).
    cv_.wait(lock, [&] { return finishedId_ >= id; });
    return Result::kFailed;
  }
  if (wait) cv_.wait(lock, [&] { return finishedId_ >= id; });
  return Result::kStarted;
}

void Player::Stop() {
  std::lock_guard call(calls_);
  std::unique_lock lock(m_);
  StopLocked(lock);
}

void Player::SetFactory(OutputFactory factory) {
  std::lock_guard call(calls_);
  std::unique_lock lock(m_);
  StopLocked(lock);
  factory_ = std::move(factory);
}

bool Player::Busy() {
  std::lock_guard lock(m_);
  return playing_ || pending_;
}

void Player::WaitIdle() {
  std::unique_lock lock(m_);
  cv_.wait(lock, [&] { return !playing_ && !pending_; });
}

void Player::StopLocked(std::unique_lock<std::mutex>& lock) {
  if (!playing_) return;
  stop_ = true;
  if (current_) current_->Interrupt();
  cv_.wait(lock, [&] { return !playing_; });
}

void Player::Run() {
  std::unique_lock lock(m_);
  for (;;) {
    cv_.wait(lock, [&] { return pending_ || quit_; });
    if (quit_) return;
    std::unique_ptr<Job> job = std::move(pending_);
    const uint64_t id = job->id;
    playing_ = true;
    stop_ = false;
    lock.unlock();
    PlayJob(*job);
    job.reset();  // closes the file on this thread, outside the lock
    lock.lock();
    playing_ = false;
    finishedId_ = id;
    cv_.notify_all();
  }
}

void Player::PlayJob(Job& job) {
  OutputFactory factory;
  {
    std::lock_guard lock(m_);
    factory = factory_;
  }
  std::unique_ptr<Output> out = factory();
  bool ok = out && out->Open(job.source->format());
  {
    std::lock_guard lock(m_);
    openedId_ = job.id;
    openedOk_ = ok;
    if (ok) current_ = out.get();
  }
  cv_.notify_all();
  if (ok) {
    if (Stream(*out, job)) {
      out->Finish();
    } else {
      out->Abort();
    }
  }
  std::lock_guard lock(m_);
  current_ = nullptr;
}

// Writes the sound chunk by chunk. False when it was stopped or the
// device failed (what is queued is then discarded).
bool Player::Stream(Output& out, Job& job) {
  const Format format = job.source->format();
  std::vector<int16_t> buffer(kChunkFrames * size_t(format.channels));
  for (;;) {
    if (stop_) return false;
    size_t frames = job.source->Read(buffer.data(), kChunkFrames);
    if (frames == 0) {
      if (!job.loop || !job.source->Rewind()) return true;
      frames = job.source->Read(buffer.data(), kChunkFrames);
      if (frames == 0) return true;
    }
    if (stop_ || !out.Write(buffer.data(), frames)) return false;
  }
}

}  // namespace zt::mm
