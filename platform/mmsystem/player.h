// The one background player: a worker thread that plays one sound at a
// time on an output, and the controls the calling threads use. Every
// device call happens on the worker thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "output.h"
#include "source.h"

namespace zt::mm {

class Player {
 public:
  // The worker thread starts with the first sound.
  explicit Player(OutputFactory factory);
  ~Player();  // Shutdown()
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  enum class Start { kCutOff, kUnlessPlaying };
  enum class Result { kStarted, kRefused, kFailed };
  // Plays `source`, cutting off the sound playing (kCutOff) or, while one
  // plays, nothing (kUnlessPlaying: kRefused). Returns once the output has
  // opened (and, with `wait`, once the sound has ended); kFailed when the
  // output could not be opened (nothing plays then). `loop` repeats it
  // until stopped.
  Result Play(std::unique_ptr<Source> source, Start start, bool loop, bool wait);
  // Stops the sound playing, if any, and returns when it has stopped.
  void Stop();
  bool Busy();
  // Waits until no sound plays (a sound that ends by itself, or a loop
  // never stopped, keeps it waiting).
  void WaitIdle();
  // Stops the sound and joins the thread; no sound plays afterwards.
  void Shutdown();
  // Where the following sounds go; stops the sound playing first.
  void SetFactory(OutputFactory factory);

 private:
  struct Job {
    std::unique_ptr<Source> source;
    bool loop = false;
    uint64_t id = 0;
  };
  void Run();
  void PlayJob(Job& job);
  bool Stream(Output& out, Job& job);
  void StopLocked(std::unique_lock<std::mutex>& lock);

  OutputFactory factory_;
  std::mutex calls_;  // one Play or Stop at a time
  std::mutex m_;
  std::condition_variable cv_;
  std::unique_ptr<Job> pending_;
  bool playing_ = false;  // the worker holds a job
  Output* current_ = nullptr;
  uint64_t nextId_ = 0;
  uint64_t openedId_ = 0;  // last job whose output open was tried
  bool openedOk_ = false;
  uint64_t finishedId_ = 0;  // last job that ended
  bool quit_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace zt::mm
