/*
 * Keeps a mutex-guarded list of distinct task pointers and, when asked, swaps it out and calls
 * them in the order of request.
 */
#include "kernel/idle.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace zt {
namespace {

std::mutex idleMutex;
std::vector<IdleTask> pending;
std::atomic<bool> anyPending{false};  // the idle test takes no lock

}  // namespace

void RunWhenIdle(IdleTask task) {
  if (!task) return;
  std::lock_guard lock(idleMutex);
  if (std::find(pending.begin(), pending.end(), task) == pending.end()) pending.push_back(task);
  anyPending = true;
}

void RunIdleTasks() {
  if (!anyPending.load(std::memory_order_relaxed)) return;
  std::vector<IdleTask> tasks;
  {
    std::lock_guard lock(idleMutex);
    tasks.swap(pending);
    anyPending = false;
  }
  // Called with the lock released, so a task may itself call RunWhenIdle without deadlock.
  for (IdleTask task : tasks) task();
}

}  // namespace zt
